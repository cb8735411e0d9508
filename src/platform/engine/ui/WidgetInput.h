#pragma once
// Routes pointers (the mouse and each finger, told apart by id) to the widgets of the engine's current
// scene; the window front owns one and feeds it window pixels (origin top-left, y down) and the window
// size.
//
// The top-most active raycast-target graphic under the pointer takes it (draw order: later on top),
// and the nearest button, toggle, text input or joystick on its object or above answers. A panel's
// image thus shields what lies under it. A pointer that goes down on a widget holds it until it goes
// up; a widget answers one pointer at a time, so two fingers work two widgets (two joysticks, a
// joystick and a button) at once. A button presses and a toggle flips when its pointer goes up over
// the same widget it went down on; a text input takes the keyboard focus; a joystick follows its
// pointer's moves. Going down anywhere but on the focused input ends its edit.
#include <array>
#include <cstdint>
#include <functional>

#include "platform/engine/Math.h"

namespace qb {

class Engine;
class Graphic;
class Selectable;
class TextInput;

class WidgetInput {
public:
    using Pointer = std::int64_t;
    static constexpr Pointer kMouse = -1;
    // Pointers held down at once; more fingers than this hold nothing.
    static constexpr int kMaxPointers = 10;

    explicit WidgetInput(Engine& engine) : engine_(engine) {}
    ~WidgetInput();
    WidgetInput(const WidgetInput&) = delete;
    WidgetInput& operator=(const WidgetInput&) = delete;

    void pointerDown(Vec2 windowPoint, Vec2 windowSize, Pointer pointer = kMouse);
    void pointerMove(Vec2 windowPoint, Vec2 windowSize, Pointer pointer = kMouse);
    void pointerUp(Vec2 windowPoint, Vec2 windowSize, Pointer pointer = kMouse);

    // The top-most raycast-target graphic under the point, or nullptr.
    Graphic* hit(Vec2 windowPoint, Vec2 windowSize) const;

    // Whether a pointer holds the widget now (the window front draws it pressed).
    bool holds(const Selectable& s) const;
    // Visits every widget a pointer holds now.
    template <class F>
    void forEachHeld(F&& visit) const {
        for (const Hold& h : holds_)
            if (h.widget) visit(*h.widget);
    }
    // Told of each click just before the widget acts on it (the window front records them).
    std::function<void(Selectable&)> onClick;
    // Told when a pointer goes down on a widget and when it lets go, after the widget has acted.
    std::function<void(Selectable&, bool down)> onHold;

    // The input the keyboard goes to, or nullptr.
    TextInput* focused() const { return focused_; }
    void focus(TextInput& input);
    // Return on the keyboard: fires the focused input's onEndEdit and drops the focus.
    void endEdit();

private:
    friend class Selectable;
    struct Hold {
        Pointer pointer = 0;
        Selectable* widget = nullptr;  // nullptr: a free slot
    };
    Selectable* selectableAt(Vec2 windowPoint, Vec2 windowSize) const;
    Hold* holdOf(Pointer pointer);
    // Ends a hold and tells its widget; returns the widget.
    Selectable* drop(Hold& h);
    void setFocused(TextInput* input);
    // Tells a widget whether this router still holds it.
    void refresh(Selectable* s);
    // A held widget went inactive or disabled, or let go itself: forget it without a word.
    void release(Selectable& s);

    Engine& engine_;
    std::array<Hold, kMaxPointers> holds_{};
    TextInput* focused_ = nullptr;
};

}  // namespace qb
