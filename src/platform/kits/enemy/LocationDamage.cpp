/*
 * Subtracts each hit from an enemy's hit points, firing the onHit bindings while some remain and
 * handing the hit that uses them up to die, which announces the death.
 */
#include "platform/kits/enemy/LocationDamage.h"

#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/kits/enemy/EnemyDeathListener.h"

namespace qb {

void LocationDamage::describe(TypeInfo<LocationDamage>& t) {
    t.field("hitPoints", &LocationDamage::hitPoints);
    t.field("mechRobot", &LocationDamage::mechRobot);
    t.field("onHit", &LocationDamage::onHit);
}

void LocationDamage::ApplyDamage(float damage, Vec3 /*attackDirection*/, Vec3 /*attackerPosition*/,
                                 const SceneObject* /*attacker*/, bool /*fromPlayer*/, bool /*explosion*/) {
    if (dead_) return;
    hitPoints -= damage;
    if (hitPoints <= 0)
        die();
    else if (damage > 0)
        for (const Binding& b : onHit) b.fire();
}

void LocationDamage::die() {
    // Set before any listener runs, so damage that a listener deals back to this enemy returns at
    // the top of ApplyDamage instead of starting a second death.
    dead_ = true;
    // Looked up at death, not kept: listeners may start after the enemy was spawned.
    std::vector<EnemyDeathListener*> listeners = scene().findObjectsOfType<EnemyDeathListener>();
    SceneObject& enemy = object();
    if (!mechRobot)
        for (EnemyDeathListener* l : listeners) l->OnEnemyBlast(enemy);
    for (EnemyDeathListener* l : listeners) l->OnEnemyMarkerRemoved(enemy);
    for (EnemyDeathListener* l : listeners) l->OnEnemyDead(enemy);
}

}  // namespace qb
