/*
 * Deals a constant hit through ld, which has to be bound before hit is called.
 */
#include "game/player/sadad.h"

#include "platform/kits/enemy/LocationDamage.h"

namespace qb {

void sadad::describe(TypeInfo<sadad>& t) {
    t.field("ld", &sadad::ld);
    t.field("cube", &sadad::cube);
    t.op("hit", &sadad::hit);
}

void sadad::hit() {
    ld->ApplyDamage(kHitDamage, {0, 0, 0}, {0, 0, 0}, cube, true, false);
}

}  // namespace qb
