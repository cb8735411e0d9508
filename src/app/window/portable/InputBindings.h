#pragma once
// The keyboard's and the gamepad's share of the virtual input: which key or pad button drives which
// axis, key or button, and the axes as the held keys and the sticks make them up. An axis is written
// to the engine only when its value changes, so an on-screen joystick feeding the same axis is not
// overwritten every frame.
//
// Keys and pad buttons are named as SDL names them ("W", "Up", "Space"; "a", "dpup", "start"); the
// window front resolves the names once. Held keys of one direction count once (W with Up is 1, not
// 2); opposite directions cancel; a stick adds its value and the sum is kept within [-1, 1].
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Input.h"

namespace qb {

class InputBindings {
public:
    enum class Device { Keyboard, Gamepad };
    struct Binding {
        Device device;
        const char* name;  // the key or pad button
        const char* axis;  // drives this axis by direction while held, or nullptr
        float direction;
        const char* key;     // holds this virtual key, or nullptr
        const char* button;  // presses the button on the object of this name, or nullptr
    };
    static std::span<const Binding> defaults();
    // The default binding of a key or pad button by name, or -1.
    static int find(Device device, std::string_view name);

    enum class Stick { LeftX, LeftY, RightX, RightY };
    static constexpr int kStickCount = 4;
    // Below this a stick reads 0; above it the rest of the travel maps onto (0, 1].
    static constexpr float kDeadZone = 0.15f;
    static float deadZone(float raw);

    explicit InputBindings(Input& input);

    // A binding of defaults() went down or up. Returns the button to press when it went down and
    // presses one, else nullptr. Repeated downs without an up change nothing.
    const char* setHeld(int binding, bool held);
    // A stick's raw reading in [-1, 1], y up; the dead zone is applied here.
    void setStick(Stick stick, float raw);
    // Lets go of every key and centres the sticks (the window lost the focus, the pad went away).
    void releaseAll();

    // Told of every change of an axis's value, after combining.
    std::function<void(const std::string& axis, float value)> onAxisChanged;

private:
    struct Axis {
        std::string name;
        Input::Id id;
        int plus = 0, minus = 0;
        float stick = 0;
        float value = 0;
    };
    int axisIndex(const char* name);
    void refresh(Axis& axis);

    Input& input_;
    std::vector<Axis> axes_;
    // Per binding: its axis (-1: none), its key id (-1: none), whether it is held.
    std::vector<int> axisOf_;
    std::vector<Input::Id> keyOf_;
    std::vector<bool> held_;
    std::array<int, kStickCount> stickAxis_{};
};

}  // namespace qb
