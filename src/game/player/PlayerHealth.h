#pragma once
// The one pool of health and armour shared by the wolf and the helicopter.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class AnimalInput;
class Image;
class LevelManager;
class WolfCharacter;

class PlayerHealth : public Component {
public:
    static void describe(TypeInfo<PlayerHealth>& t);

    void Start() override;

    // Applies one hit and returns the health left. While armour lasts, half of each hit goes to
    // health; a negative amount counts as no damage. Hits after death change nothing.
    float TakeDamage(float damgeAmount);
    void stopTimeOnDeath();
    // Full health and armour again after a watched rewarded video, and the wolf's character alive
    // and controllable again.
    void reset();

    LevelManager* levelmanager = nullptr;
    Image* healthBar = nullptr;  // fill shows amount / total
    Image* armorBar = nullptr;
    float healthAmount = 0;
    float armorAmount = 0;
    float totalHealth = 0;
    float totalArmor = 0;
    float damageToDone = 0;
    bool isdead = false;

private:
    // On the level controller's wolf, found at start; null without one.
    WolfCharacter* wolfCharacter_ = nullptr;
    AnimalInput* wolfInput_ = nullptr;
};

}  // namespace qb
