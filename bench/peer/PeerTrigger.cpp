/*
 * Passes enter and exit events to the HUD with this trigger's index, whatever object caused them;
 * with no HUD they are dropped.
 */
#include "peer/PeerTrigger.h"

#include "peer/PeerHud.h"

namespace qb {

void PeerTrigger::describe(TypeInfo<PeerTrigger>& t) {
    t.field("index", &PeerTrigger::index);
    t.field("hud", &PeerTrigger::hud).optional();
}

void PeerTrigger::OnTriggerEnter(SceneObject&) {
    if (hud) hud->triggerEntered(index);
}

void PeerTrigger::OnTriggerExit(SceneObject&) {
    if (hud) hud->triggerExited(index);
}

}  // namespace qb
