#pragma once
// An on-screen joystick: a pointer or finger that goes down on it holds it, and the knob follows that
// pointer within knobRange of the centre (canvas units of the joystick's own rectangle). Its offset
// feeds two named virtual axes, x to horizontalAxis and y (up) to verticalAxis: inside the dead zone
// (a share of the range, round the centre) both read 0; beyond it the rest of the range maps onto
// (0, 1], so a push to the rim along an axis reads ±1. Letting go, or the joystick going inactive
// while pushed, brings the knob back to rest and both axes to 0.
//
// The axes are written to the engine's input only when their values change, so keys or a script
// driving the same axes are left alone while the stick rests; reset() zeroes both whoever set them.
// The knob object, when one is named, is moved by its local position from where it was authored;
// the axis names are read once.
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/ui/Selectable.h"

namespace qb {

class SceneObject;

class Joystick : public Selectable {
public:
    static void describe(TypeInfo<Joystick>& t);
    void Awake() override;
    void OnDisable() override;

    // The stick back at rest with both axes 0, as when the finger lifts; a finger holding it lets go.
    void reset();

    // Horizontal and vertical readings, each in [-1, 1].
    Vec2 value() const { return value_; }
    // The knob's offset from the centre, in the joystick's own units (y up).
    Vec2 knobOffset() const { return offset_; }
    Input::Id horizontalId() const { return horizontalId_; }
    Input::Id verticalId() const { return verticalId_; }

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float deadZone = 0.1f;  // share of knobRange
    float knobRange = 70;   // canvas units
    SceneObject* knob = nullptr;

private:
    void onPointerDown(Vec2 windowPoint, Vec2 windowSize) override { follow(windowPoint, windowSize); }
    void onPointerDrag(Vec2 windowPoint, Vec2 windowSize) override { follow(windowPoint, windowSize); }
    void onPointerUp() override { place({}); }
    void follow(Vec2 windowPoint, Vec2 windowSize);
    // Puts the knob at that offset (clamped to the range) and the axes at what it reads.
    void place(Vec2 offset);
    void resolveAxes();

    Vec2 offset_, value_;
    Vec3 knobRest_;
    Input::Id horizontalId_ = -1, verticalId_ = -1;
};

}  // namespace qb
