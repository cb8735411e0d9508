/*
 * Keeps a switch's value, its check graphic and its bindings in step, with taps and code both
 * going through setIsOn.
 */
#include "platform/engine/ui/Toggle.h"

#include "platform/engine/ui/Graphic.h"

namespace qb {

void Toggle::describe(TypeInfo<Toggle>& t) {
    t.field<bool>("interactable", &Toggle::interactable);
    t.field("isOn", &Toggle::isOn);
    t.field("graphic", &Toggle::graphic).optional();
    t.field("onValueChanged", &Toggle::onValueChanged);
    t.op("setIsOn", &Toggle::setIsOn);
    t.op("toggle", &Toggle::toggle);
}

void Toggle::Awake() {
    if (graphic) graphic->setEnabled(isOn);
}

void Toggle::setIsOn(bool on) {
    // isOn changes before the bindings fire, so one that sets the same value again returns here
    // instead of recursing.
    if (isOn == on) return;
    isOn = on;
    if (graphic) graphic->setEnabled(on);
    for (size_t i = 0; i < onValueChanged.size(); ++i) onValueChanged[i].fire();
}

bool Toggle::toggle() {
    if (!answers()) return false;
    setIsOn(!isOn);
    return true;
}

}  // namespace qb
