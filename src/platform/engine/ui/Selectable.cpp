/*
 * Gives the reason a widget does not answer, testing its object before the component's own flags,
 * and detaches a disabled widget from its router.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/ui/WidgetInput.h"

namespace qb {

std::string Selectable::refusal() const {
    if (!object().activeInHierarchy()) return "is not active";
    if (!enabled()) return "has its " + (type() ? type()->name : std::string("widget")) + " disabled";
    if (!interactable) return "is not interactable";
    if (!isActiveAndEnabled()) return "is not awake yet";
    return {};
}

void Selectable::OnDisable() {
    letGo();
}

void Selectable::letGo() {
    // The router clears holder_ in release(), so letting go twice is harmless.
    if (holder_) holder_->release(*this);
}

}  // namespace qb
