#pragma once
// An on/off switch. Its bindings fire after the value changes; they read isOn for the new value.
// Its graphic (a check mark), when it has one, is drawn only while it is on.
#include <vector>

#include "platform/engine/TypeInfo.h"
#include "platform/engine/ui/Selectable.h"

namespace qb {

class Graphic;

class Toggle : public Selectable {
public:
    static void describe(TypeInfo<Toggle>& t);

    // Fires onValueChanged when the value changes, whether or not the toggle answers (code sets it).
    void setIsOn(bool on);
    // Flips it, as a tap does; false, changing nothing, unless the toggle answers.
    bool toggle();

    void Awake() override;

    bool isOn = false;
    Graphic* graphic = nullptr;
    std::vector<Binding> onValueChanged;

private:
    void onPointerClick(WidgetInput&) override { toggle(); }
};

}  // namespace qb
