/*
 * Start lets the base set itself up, then SetObjectIndicators fetches the images from the handler
 * and passes them to the base. DestroyPointer undoes the pointer part when this object's enemy
 * dies.
 */
#include "game/effects/OffScreenIndicatorManager.h"

#include "game/effects/OffScreenIndicatorHandler.h"
#include "platform/engine/Registry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace qb {

void OffScreenIndicatorManager::describe(TypeInfo<OffScreenIndicatorManager>& t) {
    t.inherit(registry().of<OffScreenIndicator>());
    t.field("indicatorType", &OffScreenIndicatorManager::indicatorType);
    t.field("showOnScreen", &OffScreenIndicatorManager::showOnScreen);
    t.op("SetObjectIndicators", &OffScreenIndicatorManager::SetObjectIndicators);
    t.op("DestroyPointer", &OffScreenIndicatorManager::DestroyPointer);
}

void OffScreenIndicatorManager::Start() {
    OffScreenIndicator::Start();
    SetObjectIndicators();
}

void OffScreenIndicatorManager::SetObjectIndicators() {
    OffScreenIndicatorHandler* handler = OffScreenIndicatorHandler::instance;
    // The handler registers in its own Start, which may run after this one, so a missing handler
    // means trying again in a second.
    if (!handler) {
        invoke("SetObjectIndicators", 1);
        return;
    }
    const std::string& owner = object().name();
    setPointerImage(handler->GetPointerImage(owner, indicatorType));
    if (showOnScreen) setTargetImage(handler->GetTargetImage(owner, indicatorType));
}

void OffScreenIndicatorManager::DestroyPointer() {
    stopShowingPointer();
    // There is no pointer image if the enemy dies before a handler was found or if the catalogue
    // has none for its kind.
    if (Image* pointer = pointerImage()) pointer->setEnabled(false);
}

void OffScreenIndicatorManager::OnEnemyMarkerRemoved(SceneObject& enemy) {
    // The event names the dying enemy, so markers on other objects ignore it.
    if (&enemy == &object()) DestroyPointer();
}

}  // namespace qb
