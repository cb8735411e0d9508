#pragma once
// The keyboard's and the gamepad's share of the virtual input: which key or pad button drives which
// axis, key or button, and the axes as the held keys, the pad's sticks and the on-screen joysticks
// make them up. An axis is written to the engine only when its value changes, so a script or an
// on-screen joystick feeding the same axis is not overwritten every frame.
//
// Keys and pad buttons are named as SDL names them ("W", "Up", "Space"; "a", "dpup", "start", and the
// triggers "lefttrigger", "righttrigger"); each front numbers them by its KeyNames. Held keys of one
// direction count once (W with Up is 1, not 2); opposite directions cancel. The keys, the pad's stick
// and the held on-screen joysticks each give a reading, and the axis takes whichever is largest in
// magnitude (the keys' on a tie), so a key held while a finger nudges the stick still walks at full
// speed.
//
// A key or pad button may have several bindings, one row each (Space holds the virtual key "Jump" and
// presses the jump button). A binding's button names one or more objects, separated by spaces: a
// press goes to the first of them whose button answers, so one key works the fire button of whichever
// panel shows. One key-down presses one button at most: the rows of a key are tried in order and the
// first that presses one ends the search, so a key can pause in play and resume when paused.
//
// The controls help is written from these rows, so it never tells of a key that does something else.
//
// The player may rebind an action (a line of the help) to one key and one pad button of their own,
// or unbind it: its rows then answer to the new name, and a key taken from another action leaves
// that one. Stored under the action's id, the help's label in lower case letters and digits only.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Input.h"

namespace qb {

class Button;
class Engine;
class Scene;

class InputBindings {
public:
    enum class Device { Keyboard, Gamepad };
    struct Binding {
        Device device;
        const char* name;  // the key or pad button
        const char* axis;  // drives this axis by direction while held, or nullptr
        float direction;
        const char* key;     // holds this virtual key, or nullptr
        const char* button;  // presses the button on the first of these objects that answers, or nullptr
    };
    static std::span<const Binding> defaults();
    // The first default binding of a key or pad button by name, or -1.
    static int find(Device device, std::string_view name);
    // The next binding of the same key or pad button after that one, or -1.
    int next(int binding) const { return next_[binding]; }
    // The button of the first object named in a binding's button list that the scene has and whose
    // button answers, or nullptr: a key whose buttons are missing or off does nothing.
    static Button* firstAnswering(Scene& scene, std::string_view names);
    // The window gained or lost the focus: the engine's window policy decides, and a pause it asks
    // for presses the pause button where one answers. Both fronts call this, so a replayed focus
    // change does what the window did.
    static void focusChanged(Engine& engine, bool has);

    // What a pause presses, for the front's own pauses (the window went to the background).
    static constexpr const char* kPauseButton = "pauseButton";
    // The window's own keys: the front acts on them itself, outside the bindings.
    static constexpr const char* kFullscreenKey = "F11";  // Alt+Enter too
    static constexpr const char* kScreenshotKey = "F12";
    // The controls help as three columns of lines, one line per action in the order the rows first
    // name it: what it does, its keys, its pad buttons and sticks (a key's later rows are part of the
    // action of its first). The window's own keys come last.
    struct HelpColumns {
        std::string actions, keyboard, gamepad;
    };
    // The defaults' help, and the help of the bindings as they are now.
    static HelpColumns help();
    HelpColumns currentHelp() const;

    // The actions as the help lists them, with the rows of each.
    struct Action {
        std::string id, label;
    };
    static const std::vector<Action>& actions();
    // The action a binding belongs to: that of its key's first default row.
    static int actionOf(int binding);
    // The key or pad button a binding answers to now; empty when unbound.
    const std::string& name(int binding) const { return names_[binding]; }
    // The action's keys (or pad buttons) now, as the help writes them; "-" when none.
    std::string boundNames(int action, Device device) const;
    // Every binding as the defaults have it.
    void reset();
    // The action answers to that key or pad button alone from now on; an empty name unbinds it.
    void rebind(int action, Device device, std::string_view name);
    // The pad's trigger or a stick counts as pressed, for a rebinding, only past this travel and
    // only after it rested below kCaptureRest, so a drifting stick or a resting finger binds nothing.
    static constexpr float kCapturePress = 0.6f;
    static constexpr float kCaptureRest = 0.4f;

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

    // One axis reading of an on-screen joystick held now.
    struct Reading {
        Input::Id axis;
        float value;
    };
    // The held on-screen joysticks' readings, all of them, once per input step after the pointers
    // have moved. A joystick writes its axes itself; where keys or the pad also drive that axis, the
    // combined value is put back in their place.
    void setOnScreen(std::span<const Reading> readings);

    // True when keys, the pad or the on-screen joysticks' readings here make up that axis.
    bool drives(Input::Id axis) const;

    // Told of every change of an axis's value, after combining.
    std::function<void(const std::string& axis, float value)> onAxisChanged;
    // Told of every virtual key a binding holds or lets go.
    std::function<void(const char* key, bool held)> onKeyChanged;

private:
    struct Axis {
        std::string name;
        Input::Id id;
        int plus = 0, minus = 0;
        float stick = 0;
        float onScreen = 0;
        float value = 0;
    };
    int axisIndex(const char* name);
    // restore: the engine's value may be another writer's; write the combined one whatever it was.
    void refresh(Axis& axis, bool restore = false);
    void chain();
    static HelpColumns helpOf(std::span<const std::string> names);

    Input& input_;
    std::vector<Axis> axes_;
    // Per binding: its axis (-1: none), its key id (-1: none), whether it is held.
    std::vector<int> axisOf_;
    std::vector<Input::Id> keyOf_;
    std::vector<bool> held_;
    std::vector<int> next_;
    std::vector<std::string> names_;
    std::array<int, kStickCount> stickAxis_{};
};

}  // namespace qb
