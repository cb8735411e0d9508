/*
 * Copies the value given to ChangeSpeed straight into motionControl's speed, without limits;
 * motionControl must be set beforehand.
 */
#include "game/effects/Demo3SpeedControl.h"

#include "game/effects/BezierRandomSpline.h"

namespace qb {

void Demo3SpeedControl::describe(TypeInfo<Demo3SpeedControl>& t) {
    t.field("motionControl", &Demo3SpeedControl::motionControl);
    t.op("ChangeSpeed", &Demo3SpeedControl::ChangeSpeed);
}

void Demo3SpeedControl::ChangeSpeed(float value) {
    motionControl->speed = value;
}

}  // namespace qb
