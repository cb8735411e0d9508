#pragma once
// A push button: a press fires its bindings in order.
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

    std::vector<Binding> onClick;

private:
    void onPointerClick(WidgetInput&) override { press(); }
};

// Presses the button on the object of that name or path, as a tap would. Refuses, with the reason in
// why, when the object is missing or not unique, has no Button, or the button does not answer.
bool pressButton(Scene& scene, std::string_view objectName, std::string* why);

}  // namespace qb
