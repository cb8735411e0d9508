#include "game/player/WolfAttack.h"

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/kits/enemy/LocationDamage.h"

namespace qb {

void WolfAttack::describe(TypeInfo<WolfAttack>& t) {
    t.field("damageAmount", &WolfAttack::damageAmount);
}

// The wolf's capsule is a trigger, so its touches arrive as trigger entries; a solid collider would
// report collisions instead. Either way it is one hit per contact begun.
void WolfAttack::OnTriggerEnter(SceneObject& other) {
    hit(other);
}

void WolfAttack::OnCollisionEnter(SceneObject& other) {
    hit(other);
}

void WolfAttack::hit(SceneObject& other) {
    if (other.tag().find("Enemy") == std::string::npos) return;
    if (auto* ld = other.getComponent<LocationDamage>())
        ld->ApplyDamage(damageAmount, {0, 0, 0}, {0, 0, 0}, &object(), false, false);
}

}  // namespace qb
