#pragma once
// Legacy clip player: plays one of its authored clips at a time on its object and its descendants.
// Time is scaled game time, so clips freeze while the time scale is 0. Tracks find their objects and
// widgets once, at Awake; the clips are fixed from then on, and each frame only samples and writes.
// A play shows the clip's start pose at once; the clip then advances from the next frame step on, so
// it runs the same whichever step of the frame started it. A "once" clip ends on its last pose.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/animation/AnimationClip.h"

namespace qb {

class Graphic;
class Image;

class Animation : public Component {
public:
    static void describe(TypeInfo<Animation>& t);
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Starts the clip from its beginning, stopping the one playing, and traces it. An unknown name
    // logs an error and changes nothing; an inactive or disabled player plays nothing.
    bool play(const std::string& clip);
    // Stops where it is; the pose stays.
    void stop();
    bool isPlaying() const { return current_ != nullptr; }
    bool isPlaying(std::string_view clip) const;
    // Scaled seconds into the clip playing.
    float clipTime() const { return time_; }

    std::vector<AnimationClip> clips;

private:
    struct Target {
        const AnimationClip::Track* track;
        SceneObject* obj;
        Graphic* graphic;  // colour tracks
        Image* image;      // fill tracks
    };
    struct Bound {
        const AnimationClip* clip;
        float duration;
        std::vector<Target> targets;
    };
    void bind();
    void sample(const Bound& b, float t);

    std::vector<Bound> bound_;
    const Bound* current_ = nullptr;
    float time_ = 0;
    int64_t startFrame_ = -1;
    uint64_t plays_ = 0;
};

}  // namespace qb
