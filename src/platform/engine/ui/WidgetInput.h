#pragma once
// Routes one pointer (the mouse, or a touch) to the widgets of the engine's current scene; the window
// front owns one and feeds it window pixels (origin top-left, y down) and the window size.
//
// The top-most active raycast-target graphic under the pointer takes it (draw order: later on top),
// and the nearest button, toggle or text input on its object or above answers. A panel's image thus
// shields what lies under it. A button presses and a toggle flips when the pointer goes up over the
// same widget it went down on; a text input takes the keyboard focus. Going down anywhere but on the
// focused input ends its edit.
#include <functional>

#include "platform/engine/Math.h"

namespace qb {

class Engine;
class Graphic;
class Selectable;
class TextInput;

class WidgetInput {
  public:
    explicit WidgetInput(Engine& engine) : engine_(engine) {}
    ~WidgetInput();
    WidgetInput(const WidgetInput&) = delete;
    WidgetInput& operator=(const WidgetInput&) = delete;

    void pointerDown(Vec2 windowPoint, Vec2 windowSize);
    void pointerUp(Vec2 windowPoint, Vec2 windowSize);

    // The top-most raycast-target graphic under the point, or nullptr.
    Graphic* hit(Vec2 windowPoint, Vec2 windowSize) const;

    // The widget held between pointer down and up, or nullptr (the window front draws it pressed).
    Selectable* pressed() const { return pressed_; }
    // Told of each click just before the widget acts on it (the window front records them).
    std::function<void(Selectable&)> onClick;

    // The input the keyboard goes to, or nullptr.
    TextInput* focused() const { return focused_; }
    void focus(TextInput& input);
    // Return on the keyboard: fires the focused input's onEndEdit and drops the focus.
    void endEdit();

  private:
    friend class Selectable;
    Selectable* selectableAt(Vec2 windowPoint, Vec2 windowSize) const;
    void setPressed(Selectable* s);
    void setFocused(TextInput* input);
    // Tells a widget whether this router still holds it.
    void refresh(Selectable* s);
    // A held widget went inactive or disabled: forget it without a word.
    void release(Selectable& s);

    Engine& engine_;
    Selectable* pressed_ = nullptr;
    TextInput* focused_ = nullptr;
};

}  // namespace qb
