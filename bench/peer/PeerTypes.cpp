/*
 * Ties the benchmark's component classes to the type names that scene files use for them.
 */
#include "peer/PeerTypes.h"

#include "peer/PeerDrone.h"
#include "peer/PeerHealth.h"
#include "peer/PeerHud.h"
#include "peer/PeerPlayer.h"
#include "peer/PeerSetup.h"
#include "peer/PeerTrigger.h"
#include "platform/engine/Registry.h"

namespace qb {

void registerPeerTypes() {
    // The initializer of a local static runs once, on the first call, so later calls add nothing.
    static const bool done = [] {
        Registry& r = registry();
        r.add<PeerSetup>("PeerSetup");
        r.add<PeerPlayer>("PeerPlayer");
        r.add<PeerDrone>("PeerDrone");
        r.add<PeerHealth>("PeerHealth");
        r.add<PeerTrigger>("PeerTrigger");
        r.add<PeerHud>("PeerHud");
        return true;
    }();
    (void)done;
}

}  // namespace qb
