/*
 * Resolves each clip's tracks to objects and widgets, then writes sampled poses to them. Awake()
 * fills bound_, play() picks an entry and writes the pose at time 0, and Update() moves time_ on
 * and samples again until the clip ends or stop() clears current_. current_ points into bound_,
 * whose entries point into clips, so neither list may change after Awake().
 */
#include "platform/engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"

namespace qb {

using Property = AnimationClip::Property;

void Animation::describe(TypeInfo<Animation>& t) {
    t.field("clips", &Animation::clips);
    // Called by name, play() loses its result: callPlain() discards the bool, so a refusal shows
    // only in the log.
    t.op("play", &Animation::play);
    t.op("stop", &Animation::stop);
}

void Animation::Awake() {
    bind();
}

// Each clip gets an entry even if all its tracks are left out, so bound_[i] belongs to clips[i];
// play() relies on that to turn a clip's index into its entry.
void Animation::bind() {
    bound_.clear();
    bound_.reserve(clips.size());
    for (const AnimationClip& clip : clips) {
        Bound& b = bound_.emplace_back(Bound{&clip, clip.duration(), {}});
        for (size_t i = 0; i < clip.tracks.size(); ++i) {
            const AnimationClip::Track& track = clip.tracks[i];
            auto fail = [&](const std::string& what) {
                engine().log().error("Animation on \"" + object().path() + "\", clip \"" + clip.name +
                                     "\", track " + std::to_string(i) + ": " + what +
                                     "; the track is left out");
            };
            if (std::string problem = track.problem(); !problem.empty()) {
                fail(problem);
                continue;
            }
            SceneObject* obj = track.path.empty() ? &object() : object().findPath(track.path);
            if (!obj) {
                fail("no object \"" + track.path + "\" below \"" + object().name() + "\"");
                continue;
            }
            // Either widget pointer may be null here. The two checks below drop a track only when
            // its property needs the missing one, so sample() uses them without testing.
            Target target{&track, obj, obj->getComponent<Graphic>(), obj->getComponent<Image>()};
            if (track.property == Property::Color && !target.graphic) {
                fail("\"" + obj->name() + "\" has no image or text to colour");
                continue;
            }
            if (track.property == Property::FillAmount && !target.image) {
                fail("\"" + obj->name() + "\" has no Image to fill");
                continue;
            }
            b.targets.push_back(target);
        }
    }
}

bool Animation::play(const std::string& name) {
    auto it =
        std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == name; });
    if (it == clips.end()) {
        engine().log().error("Animation on \"" + object().path() + "\" has no clip \"" + name + "\"");
        return false;
    }
    if (!isActiveAndEnabled()) {
        engine().log().write("Animation on \"" + object().path() + "\" is not active; clip \"" + name +
                             "\" not played");
        return false;
    }
    current_ = &bound_[size_t(it - clips.begin())];
    time_ = 0;
    startFrame_ = time().frameCount();
    ++plays_;
    engine().trace().event("anim").str("obj", object().name()).str("clip", name);
    sample(*current_, 0);
    return true;
}

void Animation::stop() {
    current_ = nullptr;
    time_ = 0;
}

bool Animation::isPlaying(std::string_view clip) const {
    return current_ && current_->clip->name == clip;
}

// Forgets the clip, so enabling the player again does not resume it; play() must be called.
void Animation::OnDisable() {
    stop();
}

void Animation::Update() {
    if (!current_ || startFrame_ == time().frameCount()) return;
    // Held apart from current_, which a stop() during sample() can set to null.
    const Bound& b = *current_;
    time_ += time().deltaTime();
    bool ended = b.clip->wrap == AnimationClip::Wrap::Once && time_ >= b.duration;
    // With a duration of 1, reaching 1.03 gives 1 for a once clip, so its last pose is written
    // exactly, and about 0.03 for a loop. A loop of zero length skips fmod, which would yield NaN.
    if (ended)
        time_ = b.duration;
    else if (b.clip->wrap == AnimationClip::Wrap::Loop && b.duration > 0)
        time_ = std::fmod(time_, b.duration);
    // Writing a pose can wake components that play another clip here; that one then stands.
    uint64_t play = plays_;
    sample(b, time_);
    // Compares the play count, not current_, because restarting the same clip leaves current_
    // pointing at the same entry.
    if (ended && plays_ == play) current_ = nullptr;
}

void Animation::sample(const Bound& b, float t) {
    float v[4];
    for (const Target& target : b.targets) {
        SceneObject& obj = *target.obj;
        // Targets are raw pointers kept since Awake(), so an object destroyed later is skipped
        // while the other tracks go on.
        if (obj.destroyed()) continue;
        target.track->sample(t, v);
        switch (target.track->property) {
            case Property::Position:
                obj.setLocalPosition({v[0], v[1], v[2]});
                break;
            case Property::Rotation:
                obj.setLocalEulerAngles({v[0], v[1], v[2]});
                break;
            case Property::Scale:
                obj.setLocalScale({v[0], v[1], v[2]});
                break;
            case Property::Color:
                target.graphic->color = {v[0], v[1], v[2], v[3]};
                break;
            case Property::FillAmount:
                target.image->setFillAmount(v[0]);
                break;
            case Property::Active:
                // The sampled number becomes a switch at the halfway mark: 0.49 deactivates, 0.5
                // activates.
                obj.setActive(v[0] >= 0.5f);
                break;
        }
    }
}

}  // namespace qb
