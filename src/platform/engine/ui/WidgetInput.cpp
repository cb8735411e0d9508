/*
 * Routes pointers to widgets through a fixed set of hold slots and one keyboard focus.
 * pointerDown() finds the widget and fills a slot, pointerMove() follows that slot, and
 * pointerUp() empties it and may click. Each held or focused widget points back here through
 * holder_, so it can withdraw when disabled; slots, focus and holder_ must change together.
 */
#include "platform/engine/ui/WidgetInput.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/TextInput.h"

namespace qb {

WidgetInput::~WidgetInput() {
    // Widgets may outlive the router, so their back pointers are cleared, or a later OnDisable
    // would call into a destroyed object.
    for (Hold& h : holds_)
        if (h.widget) h.widget->holder_ = nullptr;
    if (focused_) focused_->holder_ = nullptr;
}

Graphic* WidgetInput::hit(Vec2 p, Vec2 window) const {
    Scene* scene = engine_.scene();
    if (!scene) return nullptr;
    Graphic* top = nullptr;
    Canvas::forEachWidget(*scene, window, [&](SceneObject& obj, const ScreenRect& rect) {
        // The walk goes in draw order and does not stop at a match, so the last graphic hit is the
        // top one.
        for (const auto& c : obj.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget && g->isActiveAndEnabled())
                if (rect.contains(p)) top = g;
    });
    return top;
}

Selectable* WidgetInput::selectableAt(Vec2 p, Vec2 window) const {
    Graphic* g = hit(p, window);
    return g ? g->object().getComponentInParent<Selectable>() : nullptr;
}

bool WidgetInput::holds(const Selectable& s) const {
    for (const Hold& h : holds_)
        if (h.widget == &s) return true;
    return false;
}

WidgetInput::Hold* WidgetInput::holdOf(Pointer pointer) {
    for (Hold& h : holds_)
        if (h.widget && h.pointer == pointer) return &h;
    return nullptr;
}

void WidgetInput::pointerDown(Vec2 p, Vec2 window, Pointer pointer) {
    // A pointer whose up never came (the window lost it) lets go of what it held first, clicking
    // nothing.
    if (Hold* h = holdOf(pointer)) drop(*h);
    Selectable* s = selectableAt(p, window);
    if (focused_ && s != focused_) {
        endEdit();
        // The edit's bindings may have switched panels.
        s = selectableAt(p, window);
    }
    if (!s || !s->answers() || holds(*s)) return;
    for (Hold& h : holds_)
        if (!h.widget) {
            // The slot and holder_ are set before the widget is told, so one disabled by its own
            // bindings can already release itself.
            h = {pointer, s};
            refresh(s);
            s->onPointerDown(p, window);
            if (onHold) onHold(*s, true);
            return;
        }
}

Selectable* WidgetInput::drop(Hold& h) {
    Selectable* s = h.widget;
    // Freed before the callbacks run, so holds() is already false for this widget when they ask,
    // and its slot can be reused.
    h.widget = nullptr;
    refresh(s);
    s->onPointerUp();
    if (onHold) onHold(*s, false);
    return s;
}

void WidgetInput::pointerMove(Vec2 p, Vec2 window, Pointer pointer) {
    if (Hold* h = holdOf(pointer)) h->widget->onPointerDrag(p, window);
}

void WidgetInput::pointerUp(Vec2 p, Vec2 window, Pointer pointer) {
    Hold* h = holdOf(pointer);
    if (!h) return;
    Selectable* s = drop(*h);
    // Looked up after the drop, because the up bindings may have hidden or disabled the widget,
    // and then no click follows.
    if (s == selectableAt(p, window) && s->answers()) {
        if (onClick) onClick(*s);
        s->onPointerClick(*this);
    }
}

void WidgetInput::focus(TextInput& input) {
    if (focused_ == &input) return;
    endEdit();
    // Asked after the old edit has ended, since its bindings may have turned this input off.
    if (input.answers()) setFocused(&input);
}

void WidgetInput::endEdit() {
    TextInput* input = focused_;
    if (!input) return;
    // Cleared before the bindings fire, so one that ends the edit again finds no focus and does
    // not recurse.
    setFocused(nullptr);
    input->endEdit();
}

void WidgetInput::setFocused(TextInput* input) {
    TextInput* old = focused_;
    focused_ = input;
    refresh(old);
    refresh(input);
}

void WidgetInput::refresh(Selectable* s) {
    // A text input can be held and focused at once; holder_ is cleared only when neither is true.
    if (s) s->holder_ = holds(*s) || s == focused_ ? this : nullptr;
}

void WidgetInput::release(Selectable& s) {
    for (Hold& h : holds_)
        if (h.widget == &s) h.widget = nullptr;
    if (focused_ == &s) focused_ = nullptr;
    s.holder_ = nullptr;
}

}  // namespace qb
