/*
 * Takes damage off hp, with no floor at zero, and adds up the total.
 */
#include "peer/PeerHealth.h"

namespace qb {

void PeerHealth::describe(TypeInfo<PeerHealth>& t) {
    t.field("hp", &PeerHealth::hp);
    t.op("damage", &PeerHealth::damage);
}

void PeerHealth::damage(int amount) {
    hp -= amount;
    damageTaken_ += amount;
}

}  // namespace qb
