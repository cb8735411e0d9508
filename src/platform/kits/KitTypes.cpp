#include "platform/kits/KitTypes.h"

#include "platform/engine/Registry.h"

namespace qb {

void registerKitTypes() {
    [[maybe_unused]] Registry& r = registry();
}

}  // namespace qb
