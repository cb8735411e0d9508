/*
 * Update compares the path speed with the one it stored a frame earlier, and T0 both spaces the
 * bursts and times their end.
 */
#include "game/effects/MotionControl.h"

#include "platform/engine/Registry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace qb {

void MotionControl::describe(TypeInfo<MotionControl>& t) {
    t.inherit(registry().of<BezierRandomSpline>());
    t.field("burst", &MotionControl::burst).optional();
    t.field("lastSpeed", &MotionControl::lastSpeed);
    t.field("T0", &MotionControl::T0);
}

void MotionControl::Update() {
    const float now = static_cast<float>(time().time());
    // A lastSpeed of 0 means no earlier speed is known, so the first reading is not taken for a
    // jump. Going from 3 to 9 counts, from 3 to 8 does not.
    if (lastSpeed > 0 && splineSpeed - lastSpeed > kJump && now - T0 > kBurstGap) {
        T0 = now;
        if (burst) burst->setActive(true);
    }
    const float since = now - T0;
    if (since < kBurstGap && since > kBurstLength && burst) burst->setActive(false);
    lastSpeed = splineSpeed;
}

}  // namespace qb
