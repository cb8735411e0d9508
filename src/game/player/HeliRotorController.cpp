/*
 * Accumulates an angle from the current speed and writes it to one local axis each frame. The
 * speed comes from HelicopterController and persists until it is set again.
 */
#include "game/player/HeliRotorController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace qb {

void HeliRotorController::describe(TypeInfo<HeliRotorController>& t) {
    t.field("RotateAxis", &HeliRotorController::RotateAxis);
}

void HeliRotorController::Start() {
    OriginalRotate = object().localEulerAngles();
}

void HeliRotorController::setRotarSpeed(float degreesPerSecond) {
    _rotarSpeed = std::clamp(degreesPerSecond, 0.0f, kMaxSpeed);
}

void HeliRotorController::Update() {
    // Wrapping keeps the angle small: at 350 degrees, 3000 degrees per second and 0.02 s, 410
    // becomes 50.
    rotateDegree = std::fmod(rotateDegree + _rotarSpeed * time().deltaTime(), 360.0f);
    // Starting from the original angles holds the other two axes still; the chosen axis is
    // replaced outright, so it starts from rotateDegree.
    Vec3 e = OriginalRotate;
    switch (RotateAxis) {
        case Axis::X:
            e.x = rotateDegree;
            break;
        case Axis::Y:
            e.y = rotateDegree;
            break;
        case Axis::Z:
            e.z = rotateDegree;
            break;
    }
    object().setLocalEulerAngles(e);
}

}  // namespace qb
