#pragma once
// The vehicle-camera kit's follow camera: trails a target from behind and above (smooth follow),
// orbits it under virtual-axis control (orbit), or stays put (fixed).
//
// Becoming enabled resets the follow state from the target held at that moment and snaps the camera
// into place; changing the target or the settings afterwards never resets it, the camera eases over.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

enum class CameraMode { Fixed = 0, SmoothFollow = 1, Orbit = 2 };

template <>
struct EnumNames<CameraMode> {
    static std::vector<std::string> get() { return {"Fixed", "SmoothFollow", "Orbit"}; }
};

struct SmoothFollowSettings {
    static void describe(TypeInfo<SmoothFollowSettings>& t);

    float distance = 8;            // behind the target, in the ground plane
    float height = 4;              // above the target
    float viewHeightRatio = 0.5f;  // looks at the target raised by height * ratio
    float heightDamping = 2;       // per second; 0 keeps the height where it is
    float rotationDamping = 3;     // per second, for turning round behind the target
};

struct OrbitSettings {
    static void describe(TypeInfo<OrbitSettings>& t);

    float distance = 10;
    float minVerticalAngle = -20;  // degrees; positive looks down on the target
    float maxVerticalAngle = 80;
    float horizontalSpeed = 120;  // degrees per second at full axis
    float verticalSpeed = 80;
    float startHorizontalAngle = 0;  // degrees from straight behind the target
    float startVerticalAngle = 20;
    std::string horizontalAxis = "Touch Horizontal";
    std::string verticalAxis = "Touch Vertical";
};

class FollowCamera : public Component {
public:
    static void describe(TypeInfo<FollowCamera>& t);

    SceneObject* target = nullptr;
    CameraMode mode = CameraMode::SmoothFollow;
    SmoothFollowSettings smoothFollow;
    OrbitSettings orbit;

    void OnEnable() override;
    void LateUpdate() override;

    // Snaps behind the current target with the current settings.
    void resetFollowState();

    // The follow state: the smooth follow's heading and height, the orbit's angles (degrees).
    float followYaw() const { return followYaw_; }
    float followHeight() const { return followHeight_; }
    float orbitYaw() const { return orbitYaw_; }
    float orbitPitch() const { return orbitPitch_; }

private:
    void placeSmoothFollow(Vec3 targetPos);
    void placeOrbit(Vec3 targetPos);
    // Takes the follow state of the current mode from where the camera stands, so a mode change
    // does not jump.
    void seedFromCamera();

    float followYaw_ = 0;
    float followHeight_ = 0;
    float orbitYaw_ = 0;
    float orbitPitch_ = 0;
    CameraMode lastMode_ = CameraMode::Fixed;
    Input::Id horizontalId_ = 0;
    Input::Id verticalId_ = 0;
};

}  // namespace qb
