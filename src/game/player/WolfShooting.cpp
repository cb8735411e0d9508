/*
 * Forwards two buttons to the launcher on the same object. ShootFire only stores the held state
 * for Update to poll, while MissileFire launches at once; without a launcher nothing is launched.
 */
#include "game/player/WolfShooting.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/kits/weapons/WeaponLauncher.h"

namespace qb {

void WolfShooting::describe(TypeInfo<WolfShooting>& t) {
    t.field("weaponControler", &WolfShooting::weaponControler).optional();
    t.field("firing", &WolfShooting::firing);
    t.field("missileButtonImg", &WolfShooting::missileButtonImg);
    t.op("ShootFire", &WolfShooting::ShootFire);
    t.op("MissileFire", &WolfShooting::MissileFire);
}

void WolfShooting::Start() {
    weaponControler = object().getComponent<WeaponLauncher>();
}

void WolfShooting::Update() {
    if (!firing || !weaponControler) return;
    weaponControler->Launch(0);
    weaponControler->Launch(1);
}

void WolfShooting::ShootFire(bool check) {
    firing = check;
}

void WolfShooting::MissileFire() {
    if (!weaponControler) return;
    // The draw gives 0 or 1: 0 takes slot 2, 1 takes slot 3.
    weaponControler->Launch(engine().random().range(0, 2) == 0 ? 2 : 3);
}

}  // namespace qb
