/*
 * Offers open and close to bindings as operations on the panel object; both dereference panel, so
 * it must be set first.
 */
#include "platform/engine/ui/PanelSwitch.h"

#include "platform/engine/SceneObject.h"

namespace qb {

void PanelSwitch::describe(TypeInfo<PanelSwitch>& t) {
    t.field("panel", &PanelSwitch::panel);
    t.op("open", &PanelSwitch::open);
    t.op("close", &PanelSwitch::close);
}

void PanelSwitch::open() {
    panel->setActive(true);
}

void PanelSwitch::close() {
    panel->setActive(false);
}

}  // namespace qb
