#pragma once
// Turns its object by dragging the pointer: heading from the axis "Mouse X", pitch from "Mouse Y"
// within limits, optionally only while the primary pointer button ("Mouse 0") is held. The axes
// are this frame's movement, so nothing is scaled by frame time.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class MouseLookCustom : public Component {
public:
    // Which angles the drag turns; stored as a 32-bit integer.
    enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    static void describe(TypeInfo<MouseLookCustom>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15;  // degrees of heading per unit of "Mouse X"
    float sensitivityY = 15;  // degrees of pitch per unit of "Mouse Y"
    float minimumX = -360;    // authored, read by nothing
    float maximumX = 360;     // authored, read by nothing
    float minimumY = -60;
    float maximumY = 60;
    bool clickToRotate = false;
    float rotationY = 0;  // accumulated pitch, degrees; the object's pitch is its negation
    bool click = false;   // the primary pointer button was held this frame

private:
    // Adds this frame's "Mouse Y" to rotationY, within the limits.
    void pitchBy(float dy);

    Input::Id mouseXId_ = -1;
    Input::Id mouseYId_ = -1;
    Input::Id buttonId_ = -1;
};

template <>
struct EnumNames<MouseLookCustom::RotationAxes> {
    static std::vector<std::string> get();
};

}  // namespace qb
