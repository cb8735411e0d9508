#include "game/GameTypes.h"

#include "game/frontend/CashManager.h"
#include "game/level/LevelManager.h"
#include "game/level/SoundController.h"
#include "game/objectives/ParkPoint.h"
#include "game/peer/PeerDrone.h"
#include "game/peer/PeerHealth.h"
#include "game/peer/PeerHud.h"
#include "game/peer/PeerPlayer.h"
#include "game/peer/PeerSetup.h"
#include "game/peer/PeerTrigger.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/FadeInOut.h"
#include "game/ui/UiManager.h"
#include "platform/engine/Registry.h"

namespace qb {

void registerGameTypes() {
    Registry& r = registry();
    r.add<LevelManager>("LevelManager");
    r.add<SoundController>("SoundController");
    r.add<UiManager>("UiManager");
    r.add<FadeInOut>("FadeInOut");
    r.add<CashManager>("CashManager");
    r.add<PlayerHealth>("PlayerHealth");
    r.add<ParkPoint>("ParkPoint");
    r.add<PeerSetup>("PeerSetup");
    r.add<PeerPlayer>("PeerPlayer");
    r.add<PeerDrone>("PeerDrone");
    r.add<PeerHealth>("PeerHealth");
    r.add<PeerTrigger>("PeerTrigger");
    r.add<PeerHud>("PeerHud");
}

}  // namespace qb
