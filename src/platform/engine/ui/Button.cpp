/*
 * Runs a button's bindings, tracks whether it is held, and lets code press one by object name. A
 * tap that ends on the button goes through hold(), release() and press(), so onDown, onUp and
 * onClick fire in that order. hold() and press() ask answers() first, while release() looks at
 * held_ alone, so a button that stopped answering can still let go.
 */
#include "platform/engine/ui/Button.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace qb {

void Button::describe(TypeInfo<Button>& t) {
    t.field<bool>("interactable", &Button::interactable);
    t.field("onClick", &Button::onClick);
    t.field("onDown", &Button::onDown);
    t.field("onUp", &Button::onUp);
    t.op("press", &Button::press);
    t.op("hold", &Button::hold);
    t.op("release", &Button::release);
}

bool Button::press() {
    if (!answers()) return false;
    // By index: a binding may switch panels, but the list itself is fixed once loaded.
    for (size_t i = 0; i < onClick.size(); ++i) onClick[i].fire();
    return true;
}

bool Button::hold() {
    if (held_ || !answers()) return false;
    // Set before the bindings fire, so one that calls hold() again gets false instead of firing
    // onDown twice.
    held_ = true;
    for (size_t i = 0; i < onDown.size(); ++i) onDown[i].fire();
    return true;
}

void Button::release() {
    if (!held_) return;
    held_ = false;
    for (size_t i = 0; i < onUp.size(); ++i) onUp[i].fire();
}

void Button::OnDisable() {
    // The router forgets a disabled widget without sending a pointer up, so onUp has to be fired
    // from here.
    release();
    Selectable::OnDisable();
}

bool pressButton(Scene& scene, std::string_view objectName, std::string* why) {
    const std::string quoted = "\"" + std::string(objectName) + "\"";
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    SceneObject* obj = scene.find(objectName);
    if (!obj) {
        bool several =
            objectName.find('/') == std::string_view::npos && scene.findAllNamed(objectName).size() > 1;
        return refuse(several ? "several objects are named " + quoted + "; use a path"
                              : "no object " + quoted);
    }
    Button* button = obj->getComponent<Button>();
    if (!button) return refuse(quoted + " has no Button");
    // press() would only return false; asking refusal() first gives the caller the reason.
    if (std::string reason = button->refusal(); !reason.empty()) return refuse(quoted + " " + reason);
    return button->press();
}

}  // namespace qb
