/*
 * Passes the fire and missile buttons on to the weapon launcher, with firing as the state that
 * carries a held button from frame to frame.
 */
#include "game/player/HeliShooting.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/ui/Image.h"
#include "platform/kits/weapons/WeaponLauncher.h"

namespace qb {

void HeliShooting::describe(TypeInfo<HeliShooting>& t) {
    t.field("weaponControler", &HeliShooting::weaponControler);
    t.field("firing", &HeliShooting::firing);
    t.field("missileButtonImg", &HeliShooting::missileButtonImg);
    t.op("ShootFire", &HeliShooting::ShootFire);
    t.op("MissileFire", &HeliShooting::MissileFire);
}

void HeliShooting::Update() {
    if (!firing || !weaponControler) return;
    weaponControler->Launch(0);
    weaponControler->Launch(1);
    weaponControler->Launch(2);
}

// Must be called with false on release, since Update goes on firing until then.
void HeliShooting::ShootFire(bool check) {
    firing = check;
}

void HeliShooting::MissileFire() {
    if (!weaponControler) return;
    // A draw of 0 picks slot 3, any other slot 4.
    weaponControler->Launch(engine().random().range(0, 2) == 0 ? 3 : 4);
}

}  // namespace qb
