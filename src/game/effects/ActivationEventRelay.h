#pragma once
// Fires authored calls as its object comes and goes: the enable calls in list order each time it is
// enabled, the disable calls each time it is disabled.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class ActivationEventRelay : public Component {
public:
    static void describe(TypeInfo<ActivationEventRelay>& t);

    void OnEnable() override;
    void OnDisable() override;

    std::vector<Binding> enableCalls;
    std::vector<Binding> disableCalls;
};

}  // namespace qb
