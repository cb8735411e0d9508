/*
 * Places a camera relative to its target from a small follow state: a heading and height for
 * smooth follow, two angles for orbit. Enabling sets that state from the target and places the
 * camera at once. Each LateUpdate first reseeds it from the camera's own position if the mode has
 * changed, then advances the current mode's part and derives position and view from it.
 */
#include "platform/kits/camera/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qb {

namespace {

// Heading in the ground plane, so a pitching or rolling target does not swing the camera.
float headingOf(const SceneObject& o) {
    Vec3 f = o.forward();
    // A target pointing straight up or down has no direction in the ground plane, so its Euler y
    // stands in for the heading.
    if (f.x * f.x + f.z * f.z < 1e-8f) return o.eulerAngles().y;
    return wrapAngle(std::atan2(f.x, f.z) * kRad2Deg);
}

// Frame-rate independent easing: the share of the remaining gap closed in dt seconds.
float easing(float damping, float dt) {
    // With damping 3 and dt 0.1 the share is 1 - e^-0.3, about 0.26; two steps of 0.05 leave the
    // same gap, since 0.861 squared is about 0.741.
    return 1.0f - std::exp(-damping * dt);
}

// Never std::clamp: authored limits may come crossed.
float clampPitch(float pitch, const OrbitSettings& o) {
    // The maximum is applied last and so wins when the limits are crossed: with min 80 and max
    // -20, any pitch becomes -20.
    return std::min(std::max(pitch, o.minVerticalAngle), o.maxVerticalAngle);
}

}  // namespace

void SmoothFollowSettings::describe(TypeInfo<SmoothFollowSettings>& t) {
    t.field("distance", &SmoothFollowSettings::distance);
    t.field("height", &SmoothFollowSettings::height);
    t.field("viewHeightRatio", &SmoothFollowSettings::viewHeightRatio);
    t.field("heightDamping", &SmoothFollowSettings::heightDamping);
    t.field("rotationDamping", &SmoothFollowSettings::rotationDamping);
}

void OrbitSettings::describe(TypeInfo<OrbitSettings>& t) {
    t.field("distance", &OrbitSettings::distance);
    t.field("minVerticalAngle", &OrbitSettings::minVerticalAngle);
    t.field("maxVerticalAngle", &OrbitSettings::maxVerticalAngle);
    t.field("horizontalSpeed", &OrbitSettings::horizontalSpeed);
    t.field("verticalSpeed", &OrbitSettings::verticalSpeed);
    t.field("startHorizontalAngle", &OrbitSettings::startHorizontalAngle);
    t.field("startVerticalAngle", &OrbitSettings::startVerticalAngle);
    t.field("horizontalAxis", &OrbitSettings::horizontalAxis);
    t.field("verticalAxis", &OrbitSettings::verticalAxis);
}

void FollowCamera::describe(TypeInfo<FollowCamera>& t) {
    t.field("target", &FollowCamera::target);
    t.field("mode", &FollowCamera::mode);
    t.field("smoothFollow", &FollowCamera::smoothFollow);
    t.field("orbit", &FollowCamera::orbit);
}

void FollowCamera::OnEnable() {
    Input& input = engine().input();
    horizontalId_ = input.axisId(orbit.horizontalAxis);
    verticalId_ = input.axisId(orbit.verticalAxis);
    resetFollowState();
}

void FollowCamera::resetFollowState() {
    // Recorded even without a target, so that LateUpdate does not take the mode held at enable for
    // a mode change.
    lastMode_ = mode;
    if (!target) return;
    Vec3 tp = target->position();
    followYaw_ = headingOf(*target);
    followHeight_ = tp.y + smoothFollow.height;
    orbitYaw_ = wrapAngle(followYaw_ + orbit.startHorizontalAngle);
    orbitPitch_ = clampPitch(orbit.startVerticalAngle, orbit);
    if (mode == CameraMode::SmoothFollow)
        placeSmoothFollow(tp);
    else if (mode == CameraMode::Orbit)
        placeOrbit(tp);
}

void FollowCamera::LateUpdate() {
    if (!target) return;
    // Stays below the target test because seeding reads the target; a mode changed while there is
    // none is picked up once one is set.
    if (mode != lastMode_) {
        seedFromCamera();
        lastMode_ = mode;
    }
    const float dt = time().deltaTime();
    const Vec3 tp = target->position();
    switch (mode) {
        case CameraMode::Fixed:
            break;
        case CameraMode::SmoothFollow: {
            float yaw = lerpAngle(followYaw_, headingOf(*target), easing(smoothFollow.rotationDamping, dt));
            followYaw_ = wrapAngle(yaw);
            followHeight_ =
                lerp(followHeight_, tp.y + smoothFollow.height, easing(smoothFollow.heightDamping, dt));
            placeSmoothFollow(tp);
            break;
        }
        case CameraMode::Orbit: {
            const Input& input = engine().input();
            orbitYaw_ = wrapAngle(orbitYaw_ + input.axis(horizontalId_) * orbit.horizontalSpeed * dt);
            orbitPitch_ = clampPitch(orbitPitch_ + input.axis(verticalId_) * orbit.verticalSpeed * dt, orbit);
            placeOrbit(tp);
            break;
        }
    }
}

void FollowCamera::placeSmoothFollow(Vec3 tp) {
    Vec3 pos = tp + Quat::euler(0, followYaw_, 0) * Vec3(0, 0, -smoothFollow.distance);
    // The eased height replaces the target's own y, so a target that bobs moves the camera only
    // through followHeight_.
    pos.y = followHeight_;
    object().setPosition(pos);
    object().lookAt(tp + Vec3::up() * (smoothFollow.height * smoothFollow.viewHeightRatio));
}

void FollowCamera::placeOrbit(Vec3 tp) {
    object().setPosition(tp + Quat::euler(orbitPitch_, orbitYaw_, 0) * Vec3(0, 0, -orbit.distance));
    object().lookAt(tp);
}

void FollowCamera::seedFromCamera() {
    Vec3 toTarget = target->position() - object().position();
    float len = toTarget.length();
    // A camera standing on the target gives no direction to seed from, so the full reset places it
    // instead.
    if (len < 1e-4f) return resetFollowState();
    float yaw = (toTarget.x * toTarget.x + toTarget.z * toTarget.z < 1e-8f)
                    ? followYaw_
                    : wrapAngle(std::atan2(toTarget.x, toTarget.z) * kRad2Deg);
    if (mode == CameraMode::SmoothFollow) {
        followYaw_ = yaw;
        followHeight_ = object().position().y;
    } else if (mode == CameraMode::Orbit) {
        orbitYaw_ = yaw;
        // Negated because a camera above the target looks down, which is positive pitch: 10 units
        // away and 5 higher gives asin(0.5), 30 degrees. The inner clamp keeps rounding from
        // pushing asin out of its domain.
        orbitPitch_ = clampPitch(std::asin(std::clamp(-toTarget.y / len, -1.0f, 1.0f)) * kRad2Deg, orbit);
    }
}

}  // namespace qb
