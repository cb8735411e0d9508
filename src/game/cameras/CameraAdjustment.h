#pragma once
// The gameplay camera's turret view. Outside the turret stance the follow camera on the same object
// drives the camera; shiftCamera switches it off and glides the camera to the turret view point,
// after which the on-screen joystick turns the view and the turret gun together within a yaw window
// round where aiming began. shiftToVCC puts the gun back at rest, glides the camera back to where it
// stood and hands it to the follow camera again. Each glide ends by time, never by arrival, and its
// end sets the interface state (wolfTurret in, wolfControls back).
//
// Neither entry checks the phase: callers cancel this component's delayed calls and sequences first
// (cancelInvoke(), stopAllSequences()).
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class FollowCamera;
class LevelManager;

class CameraAdjustment : public Component {
public:
    // Aim tuning. Speeds are degrees per frame per unit of axis: the aim targets move by the frame,
    // only their following is scaled by frame time.
    struct CameraOrbitSettings {
        static void describe(TypeInfo<CameraOrbitSettings>& t);

        float distance = 10;  // authored, read by nothing
        float horizontalSpeed = 5;
        float verticalSpeed = 2.5f;
        float distanceSpeed = 10;  // authored, read by nothing
        float minVerticalAngle = -20;
        float maxVerticalAngle = 80;
        float minDistance = 5;      // authored, read by nothing
        float maxDistance = 50;     // authored, read by nothing
        float orbitDamping = 4;     // per second
        float distanceDamping = 4;  // authored, read by nothing
        // Yaw windows, recomputed whenever aiming starts.
        float minRotation = -90;
        float maxRotation = 90;
        float gunminRotation = -90;
        float gunmaxRotation = 90;
    };

    // Half the yaw window round the yaw at which aiming starts, camera and gun alike (degrees).
    static constexpr float kAimHalfWindow = 25;
    // The gun's local Euler angles at rest (degrees).
    static constexpr Vec3 kGunRest{20.5f, -0.159f, 0};
    // The glide back: how long it lasts (scaled seconds) and how much faster than the glide in.
    static constexpr float kBackSeconds = 2;
    static constexpr float kBackRateFactor = 2;

    static void describe(TypeInfo<CameraAdjustment>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Begins the turret view: saves the camera, switches the follow camera off, glides in.
    void shiftCamera();
    // Ends the glide in (delayed, stopTime after shiftCamera) and starts aiming.
    void StopCameraSmoothing();
    Sequence CameraSmoothing();
    // Ends the turret view: stops aiming, gun to rest at once, glides back.
    void shiftToVCC();
    // Ends the glide back (delayed, 2 s after shiftToVCC) and hands the camera to the follow camera.
    void stopCameraBackSmoothing();
    Sequence CameraSmoothingBack();
    void InitializeMouseOrbit();
    void InitialzeGunOrbit();
    // One aim step each, run every frame while canOrbit.
    void Orbit();
    void GunRotation();

    SceneObject* cameraPoint = nullptr;
    SceneObject* cameraPointBack = nullptr;  // authored, read by nothing
    FollowCamera* vCC = nullptr;
    float smoothingFactor = 0;  // per second
    LevelManager* levelmanager = nullptr;
    float stopTime = 0;  // seconds of glide in
    bool canOrbit = false;
    SceneObject* m_transform = nullptr;
    SceneObject* gun_transform = nullptr;
    Vec3 cameraBackPos;
    Quat cameraBackAngle;
    // Aim targets in degrees: the camera's in world space, the gun's relative to its parent.
    float m_orbitX = 0;
    float m_orbitY = 0;
    float gun_orbitX = 0;
    float gun_orbitY = 0;
    float m_orbitDistance = 0;  // authored, read by nothing
    CameraOrbitSettings orbitSettings;
    Vec3 gunrest;

private:
    // Moves the yaw and pitch targets by the sticks and returns the rotation they make.
    Quat aimTarget(float& yaw, float& pitch, float minYaw, float maxYaw) const;
    void changeUiState(int state) const;

    Input::Id horizontalId_ = -1;
    Input::Id verticalId_ = -1;
};

}  // namespace qb
