/*
 * Fires each binding of one list when enabled and of the other when disabled; an empty list does
 * nothing, and describe exposes both lists.
 */
#include "game/effects/ActivationEventRelay.h"

namespace qb {

void ActivationEventRelay::describe(TypeInfo<ActivationEventRelay>& t) {
    t.field("enableCalls", &ActivationEventRelay::enableCalls);
    t.field("disableCalls", &ActivationEventRelay::disableCalls);
}

void ActivationEventRelay::OnEnable() {
    for (const Binding& b : enableCalls) b.fire();
}

void ActivationEventRelay::OnDisable() {
    for (const Binding& b : disableCalls) b.fire();
}

}  // namespace qb
