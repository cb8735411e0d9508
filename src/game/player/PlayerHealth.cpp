#include "game/player/PlayerHealth.h"

#include "game/level/LevelManager.h"
#include "platform/engine/ui/Image.h"

namespace qb {

void PlayerHealth::describe(TypeInfo<PlayerHealth>& t) {
    t.field("levelmanager", &PlayerHealth::levelmanager).optional();
    t.field("healthBar", &PlayerHealth::healthBar);
    t.field("armorBar", &PlayerHealth::armorBar);
    t.field("healthAmount", &PlayerHealth::healthAmount);
    t.field("armorAmount", &PlayerHealth::armorAmount);
    t.field("totalHealth", &PlayerHealth::totalHealth);
    t.field("totalArmor", &PlayerHealth::totalArmor);
    t.field("damageToDone", &PlayerHealth::damageToDone);
    t.field("isdead", &PlayerHealth::isdead);
}

}  // namespace qb
