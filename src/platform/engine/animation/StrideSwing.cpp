#include "platform/engine/animation/StrideSwing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace qb {

namespace {
// Seconds for the swing to settle toward a new speed: quick enough to stop with the body, slow
// enough that a frame's jitter in speed never shows.
constexpr float kEaseSeconds = 0.12f;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void StrideSwing::describe(TypeInfo<StrideSwing>& t) {
    t.field("body", &StrideSwing::body).optional();
    t.field("axis", &StrideSwing::axis);
    t.field("amplitude", &StrideSwing::amplitude);
    t.field("strideLength", &StrideSwing::strideLength);
    t.field("fullSpeed", &StrideSwing::fullSpeed);
    t.field("phase", &StrideSwing::phase);
}

float StrideSwing::angleAt(float amplitude, float strides, float weight) {
    return amplitude * weight * std::sin(kTwoPi * strides);
}

float StrideSwing::easeWeight(float weight, float speed, float fullSpeed, float dt) {
    const float wanted = fullSpeed > 0 ? std::clamp(speed / fullSpeed, 0.0f, 1.0f) : 0.0f;
    return wanted + (weight - wanted) * std::exp(-dt / kEaseSeconds);
}

void StrideSwing::Start() {
    driver_ = body ? body : object().parent();
    rest_ = object().localRotation();
    if (driver_) lastPosition_ = driver_->position();
    strides_ = phase;
}

void StrideSwing::Update() {
    const float dt = time().deltaTime();
    if (!driver_ || dt <= 0) return;
    const Vec3 now = driver_->position();
    Vec3 moved = now - lastPosition_;
    lastPosition_ = now;
    moved.y = 0;
    // A body set down somewhere else (a respawn, a teleport) did not walk there.
    const float distance = std::min(moved.length(), fullSpeed * 2 * dt);
    weight_ = easeWeight(weight_, distance / dt, fullSpeed, dt);
    if (strideLength > 0) strides_ = std::fmod(strides_ + distance / strideLength, 1.0f);
    object().setLocalRotation(rest_ * Quat::angleAxis(angleAt(amplitude, strides_, weight_), axis));
}

}  // namespace qb
