#pragma once
// An enemy's hit points and its death. Weapons and contacts call ApplyDamage; when the hit points
// run out the enemy dies once, and its death is announced to the scene's EnemyDeathListeners.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class LocationDamage : public Component {
public:
    static void describe(TypeInfo<LocationDamage>& t);

    // One hit. The direction, the attacker and the two flags describe the hit for the enemy's
    // reaction; the hit points only count the damage. Hits on a dead enemy change nothing.
    void ApplyDamage(float damage, Vec3 attackDirection, Vec3 attackerPosition, const SceneObject* attacker,
                     bool fromPlayer, bool explosion);
    bool isDead() const { return dead_; }

    float hitPoints = 100;
    // Mech robots die without the blast cue.
    bool mechRobot = false;
    // Fired by each hit that does damage and leaves the enemy alive: its hit reaction.
    std::vector<Binding> onHit;

private:
    void die();
    bool dead_ = false;
};

}  // namespace qb
