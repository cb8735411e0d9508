#pragma once
// A Bézier wanderer that sets off a burst when its path speed jumps: a burst shows for about a
// second and a half, and bursts are at least 5 seconds of game time apart. It is set up when first
// enabled rather than at start. The burst object stands for a particle burst: shown, it emits.
#include "game/effects/BezierRandomSpline.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class MotionControl : public BezierRandomSpline {
public:
    static void describe(TypeInfo<MotionControl>& t);
    static constexpr float kJump = 5;            // splineSpeed gained in one frame that sets a burst off
    static constexpr float kBurstGap = 5;        // seconds of game time
    static constexpr float kBurstLength = 1.5f;  // seconds of game time

    void Start() override {}
    void Update() override;

    SceneObject* burst = nullptr;
    float lastSpeed = 0;
    float T0 = 0;  // game time the last burst started
};

}  // namespace qb
