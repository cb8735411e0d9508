#include "app/window/portable/InputBindings.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

using Device = InputBindings::Device;

// clang-format off
constexpr InputBindings::Binding kDefaults[] = {
    {Device::Keyboard, "W",      "Vertical",   1,  nullptr, nullptr},
    {Device::Keyboard, "Up",     "Vertical",   1,  nullptr, nullptr},
    {Device::Keyboard, "S",      "Vertical",   -1, nullptr, nullptr},
    {Device::Keyboard, "Down",   "Vertical",   -1, nullptr, nullptr},
    {Device::Keyboard, "D",      "Horizontal", 1,  nullptr, nullptr},
    {Device::Keyboard, "Right",  "Horizontal", 1,  nullptr, nullptr},
    {Device::Keyboard, "A",      "Horizontal", -1, nullptr, nullptr},
    {Device::Keyboard, "Left",   "Horizontal", -1, nullptr, nullptr},
    {Device::Keyboard, "I",      "V1",         1,  nullptr, nullptr},
    {Device::Keyboard, "K",      "V1",         -1, nullptr, nullptr},
    {Device::Keyboard, "L",      "H1",         1,  nullptr, nullptr},
    {Device::Keyboard, "J",      "H1",         -1, nullptr, nullptr},
    {Device::Keyboard, "Space",  nullptr,      0,  "Jump",  nullptr},
    {Device::Keyboard, "F",      nullptr,      0,  "Fire",  nullptr},
    {Device::Keyboard, "Escape", nullptr,      0,  nullptr, "pauseButton"},
    {Device::Gamepad,  "dpup",    "Vertical",   1,  nullptr, nullptr},
    {Device::Gamepad,  "dpdown",  "Vertical",   -1, nullptr, nullptr},
    {Device::Gamepad,  "dpright", "Horizontal", 1,  nullptr, nullptr},
    {Device::Gamepad,  "dpleft",  "Horizontal", -1, nullptr, nullptr},
    {Device::Gamepad,  "a",       nullptr,      0,  "Jump",  nullptr},
    {Device::Gamepad,  "x",       nullptr,      0,  "Fire",  nullptr},
    {Device::Gamepad,  "start",   nullptr,      0,  nullptr, "pauseButton"},
};
// clang-format on

// Left stick: the walking and steering axes; right stick: the helicopter's height and turn.
constexpr const char* kStickAxes[InputBindings::kStickCount] = {"Horizontal", "Vertical", "H1", "V1"};

}  // namespace

std::span<const InputBindings::Binding> InputBindings::defaults() {
    return kDefaults;
}

int InputBindings::find(Device device, std::string_view name) {
    for (size_t i = 0; i < std::size(kDefaults); ++i)
        if (kDefaults[i].device == device && name == kDefaults[i].name) return static_cast<int>(i);
    return -1;
}

float InputBindings::deadZone(float raw) {
    const float a = std::min(std::fabs(raw), 1.0f);
    if (a <= kDeadZone) return 0;
    return std::copysign((a - kDeadZone) / (1 - kDeadZone), raw);
}

InputBindings::InputBindings(Input& input) : input_(input) {
    for (const Binding& b : kDefaults) {
        axisOf_.push_back(b.axis ? axisIndex(b.axis) : -1);
        keyOf_.push_back(b.key ? input_.keyId(b.key) : -1);
    }
    held_.assign(std::size(kDefaults), false);
    for (int s = 0; s < kStickCount; ++s) stickAxis_[s] = axisIndex(kStickAxes[s]);
}

int InputBindings::axisIndex(const char* name) {
    for (size_t i = 0; i < axes_.size(); ++i)
        if (axes_[i].name == name) return static_cast<int>(i);
    axes_.push_back({name, input_.axisId(name)});
    return static_cast<int>(axes_.size()) - 1;
}

const char* InputBindings::setHeld(int binding, bool held) {
    if (binding < 0 || binding >= static_cast<int>(held_.size()) || held_[binding] == held) return nullptr;
    held_[binding] = held;
    const Binding& b = kDefaults[binding];
    if (axisOf_[binding] >= 0) {
        Axis& axis = axes_[axisOf_[binding]];
        (b.direction > 0 ? axis.plus : axis.minus) += held ? 1 : -1;
        refresh(axis);
    }
    if (keyOf_[binding] >= 0) input_.setKey(keyOf_[binding], held);
    return held ? b.button : nullptr;
}

void InputBindings::setStick(Stick stick, float raw) {
    Axis& axis = axes_[stickAxis_[static_cast<int>(stick)]];
    axis.stick = deadZone(raw);
    refresh(axis);
}

void InputBindings::releaseAll() {
    for (size_t i = 0; i < held_.size(); ++i) setHeld(static_cast<int>(i), false);
    for (int s = 0; s < kStickCount; ++s) setStick(static_cast<Stick>(s), 0);
}

void InputBindings::refresh(Axis& axis) {
    const float keys = static_cast<float>((axis.plus > 0) - (axis.minus > 0));
    const float value = std::clamp(keys + axis.stick, -1.0f, 1.0f);
    if (value == axis.value) return;
    axis.value = value;
    input_.setAxis(axis.id, value);
    if (onAxisChanged) onAxisChanged(axis.name, value);
}

}  // namespace qb
