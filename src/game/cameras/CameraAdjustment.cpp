/*
 * Moves the camera between its normal place and the turret view, and steers view and gun while the
 * turret is in use. Control runs in a ring: shiftCamera starts an endless glide and a delayed
 * call, that call ends the glide and sets up aiming, Update then aims each frame until shiftToVCC
 * starts the glide back, and a second delayed call returns the camera to the follow camera. The
 * flag canOrbit separates aiming from gliding, so that only one of them writes the camera's
 * rotation at a time. The yaw and pitch targets are stored between frames, and the transforms ease
 * towards them.
 */
#include "game/cameras/CameraAdjustment.h"

#include <algorithm>

#include "game/level/LevelManager.h"
#include "game/ui/UiManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/kits/camera/FollowCamera.h"

namespace qb {

namespace {

// Never std::clamp: authored limits may come crossed.
float clampTo(float v, float lo, float hi) {
    // The upper limit is applied last, so it wins when the limits are crossed: v = 0, lo = 10, hi
    // = -10 gives max 10, then min -10. std::clamp has undefined behaviour for such limits.
    return std::min(std::max(v, lo), hi);
}

}  // namespace

void CameraAdjustment::CameraOrbitSettings::describe(TypeInfo<CameraOrbitSettings>& t) {
    using S = CameraOrbitSettings;
    t.field("distance", &S::distance);
    t.field("horizontalSpeed", &S::horizontalSpeed);
    t.field("verticalSpeed", &S::verticalSpeed);
    t.field("distanceSpeed", &S::distanceSpeed);
    t.field("minVerticalAngle", &S::minVerticalAngle);
    t.field("maxVerticalAngle", &S::maxVerticalAngle);
    t.field("minDistance", &S::minDistance);
    t.field("maxDistance", &S::maxDistance);
    t.field("orbitDamping", &S::orbitDamping);
    t.field("distanceDamping", &S::distanceDamping);
    t.field("minRotation", &S::minRotation);
    t.field("maxRotation", &S::maxRotation);
    t.field("gunminRotation", &S::gunminRotation);
    t.field("gunmaxRotation", &S::gunmaxRotation);
}

// The optional references vCC and levelmanager are looked up in Start, while cameraPoint,
// m_transform and gun_transform are not, so those three must come from the authored data.
void CameraAdjustment::describe(TypeInfo<CameraAdjustment>& t) {
    using C = CameraAdjustment;
    t.field("cameraPoint", &C::cameraPoint);
    t.field("cameraPointBack", &C::cameraPointBack).optional();
    t.field("vCC", &C::vCC).optional();
    t.field("smoothingFactor", &C::smoothingFactor);
    t.field("levelmanager", &C::levelmanager).optional();
    t.field("stopTime", &C::stopTime);
    t.field("canOrbit", &C::canOrbit);
    t.field("m_transform", &C::m_transform);
    t.field("gun_transform", &C::gun_transform);
    t.field("cameraBackPos", &C::cameraBackPos);
    t.field("m_orbitX", &C::m_orbitX);
    t.field("m_orbitY", &C::m_orbitY);
    t.field("gun_orbitX", &C::gun_orbitX);
    t.field("gun_orbitY", &C::gun_orbitY);
    t.field("m_orbitDistance", &C::m_orbitDistance);
    t.field("orbitSettings", &C::orbitSettings);
    t.field("gunrest", &C::gunrest);
    // Delayed calls and sequences are started and stopped by string in the methods below; keep
    // those strings and these names spelled alike.
    t.op("shiftCamera", &C::shiftCamera);
    t.op("StopCameraSmoothing", &C::StopCameraSmoothing);
    t.op("CameraSmoothing", &C::CameraSmoothing);
    t.op("shiftToVCC", &C::shiftToVCC);
    t.op("stopCameraBackSmoothing", &C::stopCameraBackSmoothing);
    t.op("CameraSmoothingBack", &C::CameraSmoothingBack);
    t.op("InitializeMouseOrbit", &C::InitializeMouseOrbit);
    t.op("InitialzeGunOrbit", &C::InitialzeGunOrbit);
    t.op("Orbit", &C::Orbit);
    t.op("GunRotation", &C::GunRotation);
}

// The ids are looked up once here and reused by aimTarget for every step; until then they hold -1.
void CameraAdjustment::Awake() {
    Input& input = engine().input();
    horizontalId_ = input.axisId("Touch Horizontal");
    verticalId_ = input.axisId("Touch Vertical");
}

// Overwrites whatever was authored in both fields. The follow camera has to sit on this same
// object, since shiftCamera and stopCameraBackSmoothing use vCC without a null check.
void CameraAdjustment::Start() {
    levelmanager = scene().findObjectOfType<LevelManager>();
    vCC = object().getComponent<FollowCamera>();
}

void CameraAdjustment::Update() {
    if (!canOrbit) return;
    Orbit();
    GunRotation();
}

// The pose is saved before the glide starts, because CameraSmoothingBack later steers to it. The
// follow camera is switched off first so that it does not drive the camera against the glide.
void CameraAdjustment::shiftCamera() {
    cameraBackPos = object().position();
    cameraBackAngle = Quat::euler(object().eulerAngles());
    vCC->setEnabled(false);
    startSequence("CameraSmoothing", CameraSmoothing());
    invoke("StopCameraSmoothing", stopTime);
}

// Each frame covers a fraction of what is left, so the motion slows down and never quite arrives:
// with smoothingFactor 2 and a 0.02 s frame, t is 0.04, or 4% of the remaining way. The loop has
// no exit of its own and runs until stopped by name.
Sequence CameraAdjustment::CameraSmoothing() {
    for (;;) {
        float t = time().deltaTime() * smoothingFactor;
        m_transform->setRotation(slerp(m_transform->rotation(), cameraPoint->rotation(), t));
        m_transform->setPosition(lerp(m_transform->position(), cameraPoint->position(), t));
        co_await nextFrame();
    }
}

void CameraAdjustment::StopCameraSmoothing() {
    changeUiState(static_cast<int>(UiManager::UiStates::wolfTurret));
    // Stopped before the orbit is set up, so the angles read there are the ones aiming starts
    // from.
    stopSequence("CameraSmoothing");
    InitializeMouseOrbit();
}

void CameraAdjustment::InitializeMouseOrbit() {
    Vec3 e = m_transform->eulerAngles();
    // The X target holds yaw, which is the Euler y, and the Y target holds pitch, the Euler x. A
    // yaw of 350 gives a window of 325 to 375, deliberately left unwrapped so that clamping stays
    // a plain comparison.
    m_orbitX = e.y;
    m_orbitY = e.x;
    orbitSettings.maxRotation = e.y + kAimHalfWindow;
    orbitSettings.minRotation = e.y - kAimHalfWindow;
    InitialzeGunOrbit();
}

void CameraAdjustment::InitialzeGunOrbit() {
    gun_transform->setLocalEulerAngles(kGunRest);
    // Read back, so the window is centred on the yaw as reported in [0, 360).
    gunrest = gun_transform->localEulerAngles();
    // The rest yaw of -0.159 reads back as about 359.841, which makes the window about 334.841 to
    // 384.841.
    gun_orbitX = gunrest.y;
    gun_orbitY = gunrest.x;
    orbitSettings.gunmaxRotation = gunrest.y + kAimHalfWindow;
    orbitSettings.gunminRotation = gunrest.y - kAimHalfWindow;
    // Set last, once both pairs of targets and both windows are filled in, since Update starts
    // using them as soon as this is true.
    canOrbit = true;
}

// The targets are references to the caller's stored members, so the clamped values carry over to
// the next frame. With horizontalSpeed 5, a full push and aimX of 1, a yaw of 123 under a limit of
// 125 becomes 128 and is stored as 125; pulling back then takes effect at once, with no excess to
// unwind.
Quat CameraAdjustment::aimTarget(float& yaw, float& pitch, float minYaw, float maxYaw) const {
    const Input& input = engine().input();
    const CameraOrbitSettings& s = orbitSettings;
    const PlayerSettings& player = engine().playerSettings();
    yaw += input.axis(horizontalId_) * s.horizontalSpeed * player.aimX();
    // Pushing up lowers the pitch: the view tilts up.
    pitch -= input.axis(verticalId_) * s.verticalSpeed * player.aimY();
    pitch = clampTo(pitch, s.minVerticalAngle, s.maxVerticalAngle);
    yaw = clampTo(yaw, minYaw, maxYaw);
    // Built from the unwrapped angles, so the aim turns smoothly across 360.
    return Quat::euler(pitch, yaw, 0);
}

void CameraAdjustment::Orbit() {
    Quat target = aimTarget(m_orbitX, m_orbitY, orbitSettings.minRotation, orbitSettings.maxRotation);
    // At a damping of 4 and a 0.02 s frame the camera closes 8% of the gap to its target.
    float t = time().deltaTime() * orbitSettings.orbitDamping;
    m_transform->setRotation(slerp(m_transform->rotation(), target, t));
}

// Reads the same axes as Orbit but keeps its own targets and yaw window, and works in the parent's
// space. The vertical limits are shared with the camera.
void CameraAdjustment::GunRotation() {
    Quat target =
        aimTarget(gun_orbitX, gun_orbitY, orbitSettings.gunminRotation, orbitSettings.gunmaxRotation);
    float t = time().deltaTime() * orbitSettings.orbitDamping;
    gun_transform->setLocalRotation(slerp(gun_transform->localRotation(), target, t));
}

void CameraAdjustment::shiftToVCC() {
    // Cleared first, so that Update stops turning the camera while the glide back owns it.
    canOrbit = false;
    stopSequence("CameraSmoothing");
    startSequence("CameraSmoothingBack", CameraSmoothingBack());
    gun_transform->setLocalEulerAngles(gunrest);
    invoke("stopCameraBackSmoothing", kBackSeconds);
}

// Same easing as the glide in, at kBackRateFactor times its rate, towards the pose saved by
// shiftCamera.
Sequence CameraAdjustment::CameraSmoothingBack() {
    for (;;) {
        float t = time().deltaTime() * smoothingFactor * kBackRateFactor;
        m_transform->setRotation(slerp(m_transform->rotation(), cameraBackAngle, t));
        m_transform->setPosition(lerp(m_transform->position(), cameraBackPos, t));
        co_await nextFrame();
    }
}

void CameraAdjustment::stopCameraBackSmoothing() {
    changeUiState(static_cast<int>(UiManager::UiStates::wolfControls));
    stopSequence("CameraSmoothingBack");
    // Enabled only after the glide has been stopped, so the two never drive the camera together.
    vCC->setEnabled(true);
}

// Goes through the level manager found in Start; both it and its uimanager must be set by the time
// a glide ends.
void CameraAdjustment::changeUiState(int state) const {
    levelmanager->uimanager->ChangeUiState(state);
}

}  // namespace qb
