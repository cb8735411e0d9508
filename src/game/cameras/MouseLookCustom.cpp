/*
 * Turns an object from pointer movement, in one of three modes. Awake resolves the input ids, and
 * Update reads the button, scales the movement by the player's settings and applies heading, pitch
 * or both. Pitch is accumulated in rotationY and written out as an absolute angle, while heading
 * is added to the object's current one.
 */
#include "game/cameras/MouseLookCustom.h"

#include <algorithm>
#include <array>

#include "platform/engine/Engine.h"
#include "platform/engine/EnumTable.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Rigidbody.h"

namespace qb {

namespace {

using Axes = MouseLookCustom::RotationAxes;

struct AxesRow {
    Axes value;
    const char* name;
};

// The static_assert below requires a row for each member in value order, so a new enum member
// needs its row here and the assert's last member updated.
constexpr auto kAxes = std::to_array<AxesRow>({
    {QB_ENUM_MEMBER(Axes, MouseXAndY)},
    {QB_ENUM_MEMBER(Axes, MouseX)},
    {QB_ENUM_MEMBER(Axes, MouseY)},
});
static_assert(listsEveryValue(kAxes, Axes::MouseY), "a row for each member, in value order");

}  // namespace

std::vector<std::string> EnumNames<MouseLookCustom::RotationAxes>::get() {
    return memberNames(kAxes);
}

void MouseLookCustom::describe(TypeInfo<MouseLookCustom>& t) {
    using M = MouseLookCustom;
    t.field("axes", &M::axes);
    t.field("sensitivityX", &M::sensitivityX);
    t.field("sensitivityY", &M::sensitivityY);
    t.field("minimumX", &M::minimumX);
    t.field("maximumX", &M::maximumX);
    t.field("minimumY", &M::minimumY);
    t.field("maximumY", &M::maximumY);
    t.field("clickToRotate", &M::clickToRotate);
    t.field("rotationY", &M::rotationY);
    t.field("click", &M::click);
}

void MouseLookCustom::Awake() {
    Input& input = engine().input();
    mouseXId_ = input.axisId("Mouse X");
    mouseYId_ = input.axisId("Mouse Y");
    buttonId_ = input.keyId("Mouse 0");
}

void MouseLookCustom::Start() {
    // Physics never turns a looking object.
    if (auto* body = object().getComponent<Rigidbody>()) body->setFreezeRotation(true);
}

// Clamping the stored sum keeps excess movement from piling up: at 59 with a limit of 60, a step
// of 3 stores 60, and the next step back counts in full.
void MouseLookCustom::pitchBy(float dy) {
    // Never std::clamp: authored limits may come crossed.
    rotationY = std::min(std::max(rotationY + dy * sensitivityY, minimumY), maximumY);
}

void MouseLookCustom::Update() {
    const Input& input = engine().input();
    click = input.key(buttonId_);
    if (!click && clickToRotate) return;
    SceneObject& self = object();
    // The player's sensitivity and inversion over the authored speeds.
    const PlayerSettings& player = engine().playerSettings();
    const float dx = input.axis(mouseXId_) * player.aimX();
    const float dy = input.axis(mouseYId_) * player.aimY();
    switch (axes) {
        case RotationAxes::MouseX:
            self.rotate({0, dx * sensitivityX, 0});
            break;
        case RotationAxes::MouseXAndY: {
            // Read before the angles are set, because the write below replaces all three, with
            // roll forced to 0.
            const float heading = self.localEulerAngles().y + dx * sensitivityX;
            pitchBy(dy);
            self.setLocalEulerAngles({-rotationY, heading, 0});
            break;
        }
        // Handles MouseY and any stored value outside the enum.
        default:
            pitchBy(dy);
            self.setLocalEulerAngles({-rotationY, self.localEulerAngles().y, 0});
            break;
    }
}

}  // namespace qb
