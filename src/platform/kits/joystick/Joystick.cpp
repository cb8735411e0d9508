/*
 * Turns a held pointer into two axis readings. Pointer positions go through follow, which makes
 * them offsets from the rectangle's centre, and then place, the one spot where offset_ and value_
 * change. Letting go, resetting and disabling all reach place with a zero offset, so they share
 * its write-on-change rule. Awake must record the knob's rest position before the first push,
 * since knob moves are added to it.
 */
#include "platform/kits/joystick/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Rect.h"

namespace qb {

void Joystick::describe(TypeInfo<Joystick>& t) {
    t.field<bool>("interactable", &Joystick::interactable);
    t.field("horizontalAxis", &Joystick::horizontalAxis);
    t.field("verticalAxis", &Joystick::verticalAxis);
    t.field("deadZone", &Joystick::deadZone);
    t.field("knobRange", &Joystick::knobRange);
    t.field("knob", &Joystick::knob);
    t.op("reset", &Joystick::reset);
}

void Joystick::Awake() {
    const std::string where = "Joystick on \"" + object().path() + "\"";
    if (!object().getComponent<Rect>()) engine().log().error(where + " has no Rect; no pointer moves it");
    if (!(knobRange > 0)) engine().log().error(where + ": knobRange must be above 0; its axes stay 0");
    if (!(deadZone >= 0 && deadZone < 1))
        engine().log().error(where + ": deadZone must lie in [0, 1); its axes stay 0");
    resolveAxes();
    if (knob) knobRest_ = knob->localPosition();
}

void Joystick::OnDisable() {
    Selectable::OnDisable();
    // Only a displaced stick has axes of its own to give back; a resting one leaves them to others.
    if (offset_ != Vec2{}) place({});
}

void Joystick::reset() {
    letGo();
    resolveAxes();
    place({});
    Input& input = engine().input();
    // place skips the write when value_ is already 0, so these two calls clear axes that something
    // else has set.
    input.setAxis(horizontalId_, 0);
    input.setAxis(verticalId_, 0);
}

void Joystick::resolveAxes() {
    if (horizontalId_ >= 0) return;
    horizontalId_ = engine().input().axisId(horizontalAxis);
    verticalId_ = engine().input().axisId(verticalAxis);
}

void Joystick::follow(Vec2 p, Vec2 window) {
    const Rect* rect = object().getComponent<Rect>();
    if (!rect) return;
    const ScreenRect r = rect->screenRect(window);
    if (std::optional<Vec2> local = r.toLocal(p)) place(*local - (r.min + r.max) * 0.5f);
}

void Joystick::place(Vec2 offset) {
    const bool valid = knobRange > 0 && deadZone >= 0 && deadZone < 1;
    const float length = std::hypot(offset.x, offset.y);
    if (!valid)
        offset = {};
    else if (length > knobRange)
        offset = offset * (knobRange / length);
    Vec2 value;
    const float reach = valid ? std::min(length / knobRange, 1.0f) : 0;
    // The clamped offset is reach * knobRange long, so the last division makes it a unit vector
    // before scaling. With knobRange 70 and deadZone 0.1, a push of 38.5 has reach 0.55 and reads
    // (0.55 - 0.1) / 0.9 = 0.5.
    if (reach > deadZone) value = offset * ((reach - deadZone) / (1 - deadZone) / (reach * knobRange));
    value = {std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)};

    if (knob && offset != offset_) knob->setLocalPosition(knobRest_ + Vec3{offset.x, offset.y, 0});
    offset_ = offset;
    if (value == value_) return;
    Input& input = engine().input();
    if (value.x != value_.x) input.setAxis(horizontalId_, value.x);
    if (value.y != value_.y) input.setAxis(verticalId_, value.y);
    value_ = value;
}

}  // namespace qb
