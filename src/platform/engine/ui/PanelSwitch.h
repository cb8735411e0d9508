#pragma once
// Opens and closes a panel from a button's bindings: the panel object is activated or deactivated,
// nothing else changes (a panel opened over a paused game leaves it paused). For overlays that no
// controller of the game owns, such as the controls help over the pause panel.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class SceneObject;

class PanelSwitch : public Component {
public:
    static void describe(TypeInfo<PanelSwitch>& t);

    void open();
    void close();

    SceneObject* panel = nullptr;
};

}  // namespace qb
