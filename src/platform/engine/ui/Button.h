#pragma once
// A push button: a press fires its bindings in order. A button that acts while held (the guns' fire)
// fires onDown when a pointer or a key bound to it goes down, and onUp when it lets go, also when it
// goes off while held, so a held action never sticks.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeInfo.h"
#include "platform/engine/ui/Selectable.h"

namespace qb {

class Scene;

class Button : public Selectable {
public:
    static void describe(TypeInfo<Button>& t);

    // Fires onClick in order; false, firing nothing, unless the button answers.
    bool press();

    // Fires onDown once until released; false, firing nothing, unless the button answers.
    bool hold();
    // Fires onUp if held.
    void release();
    bool held() const { return held_; }

    void OnDisable() override;

    std::vector<Binding> onClick;
    std::vector<Binding> onDown;
    std::vector<Binding> onUp;

private:
    void onPointerDown(Vec2, Vec2) override { hold(); }
    void onPointerUp() override { release(); }
    void onPointerClick(WidgetInput&) override { press(); }
    bool held_ = false;
};

// Presses the button on the object of that name or path, as a tap would. Refuses, with the reason in
// why, when the object is missing or not unique, has no Button, or the button does not answer.
bool pressButton(Scene& scene, std::string_view objectName, std::string* why);

}  // namespace qb
