#include "game/GameTypes.h"

#include "platform/engine/Registry.h"

namespace qb {

void registerGameTypes() {
    [[maybe_unused]] Registry& r = registry();
}

}  // namespace qb
