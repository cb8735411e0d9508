/*
 * Runs the three registration functions on the first call; later calls find the static set and do
 * nothing.
 */
#include "app/AllTypes.h"

#include "game/GameTypes.h"
#include "platform/engine/EngineTypes.h"
#include "platform/kits/KitTypes.h"

namespace qb {

void registerAllTypes() {
    static const bool done = [] {
        registerEngineTypes();
        registerKitTypes();
        registerGameTypes();
        return true;
    }();
    (void)done;
}

}  // namespace qb
