#include "platform/engine/ui/WidgetInput.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/TextInput.h"

namespace qb {

WidgetInput::~WidgetInput() {
    if (pressed_) pressed_->holder_ = nullptr;
    if (focused_) focused_->holder_ = nullptr;
}

Graphic* WidgetInput::hit(Vec2 p, Vec2 window) const {
    Scene* scene = engine_.scene();
    if (!scene) return nullptr;
    Graphic* top = nullptr;
    Canvas::forEachWidget(*scene, window, [&](SceneObject& obj, const ScreenRect& rect) {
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

void WidgetInput::pointerDown(Vec2 p, Vec2 window) {
    Selectable* s = selectableAt(p, window);
    if (focused_ && s != focused_) {
        endEdit();
        // The edit's bindings may have switched panels.
        s = selectableAt(p, window);
    }
    setPressed(s && s->answers() ? s : nullptr);
}

void WidgetInput::pointerUp(Vec2 p, Vec2 window) {
    Selectable* s = pressed_;
    setPressed(nullptr);
    if (s && s == selectableAt(p, window) && s->answers()) {
        if (onClick) onClick(*s);
        s->onPointerClick(*this);
    }
}

void WidgetInput::focus(TextInput& input) {
    if (focused_ == &input) return;
    endEdit();
    if (input.answers()) setFocused(&input);
}

void WidgetInput::endEdit() {
    TextInput* input = focused_;
    if (!input) return;
    setFocused(nullptr);
    input->endEdit();
}

void WidgetInput::setPressed(Selectable* s) {
    Selectable* old = pressed_;
    pressed_ = s;
    refresh(old);
    refresh(s);
}

void WidgetInput::setFocused(TextInput* input) {
    TextInput* old = focused_;
    focused_ = input;
    refresh(old);
    refresh(input);
}

void WidgetInput::refresh(Selectable* s) {
    if (s) s->holder_ = s == pressed_ || s == focused_ ? this : nullptr;
}

void WidgetInput::release(Selectable& s) {
    if (pressed_ == &s) pressed_ = nullptr;
    if (focused_ == &s) focused_ = nullptr;
    s.holder_ = nullptr;
}

}  // namespace qb
