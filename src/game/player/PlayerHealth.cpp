/*
 * Takes hits from the player's forms, updates the two bars and decides what death leads to. When
 * health reaches 0, isdead blocks further hits, and the player gets either the rewarded video
 * offer or the level failure. The offer leaves time running for two seconds before stopTimeOnDeath
 * freezes it; reset undoes the death.
 */
#include "game/player/PlayerHealth.h"

#include <algorithm>

#include "game/frontend/RewardedVideoManger.h"
#include "game/level/LevelManager.h"
#include "game/player/WolfCharacter.h"
#include "game/ui/UiManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/kits/animal/AnimalInput.h"

namespace qb {

namespace {
constexpr float kFreezeAfterDeathSeconds = 2;
}  // namespace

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
    t.op("TakeDamage", &PlayerHealth::TakeDamage);
    t.op("stopTimeOnDeath", &PlayerHealth::stopTimeOnDeath);
    t.op("reset", &PlayerHealth::reset);
}

void PlayerHealth::Start() {
    levelmanager = scene().findObjectOfType<LevelManager>();
    // The authored starting amounts become the maxima, replacing any authored totals; the bars
    // divide by them and reset refills to them.
    totalHealth = healthAmount;
    totalArmor = armorAmount;
    if (levelmanager && levelmanager->wolf) {
        wolfCharacter_ = levelmanager->wolf->getComponent<WolfCharacter>();
        wolfInput_ = levelmanager->wolf->getComponent<AnimalInput>();
    }
}

float PlayerHealth::TakeDamage(float damgeAmount) {
    if (isdead) return healthAmount;
    // A hit never heals, whatever its sender's arithmetic.
    damgeAmount = std::max(damgeAmount, 0.0f);
    damageToDone = damgeAmount;
    if (armorAmount > 0) {
        // Armour takes half of the hit; what exceeds the armour left is lost, not passed on.
        damageToDone = damgeAmount * 0.5f;
        // With 10 armour left, a hit of 40 takes 20 from health and empties the armour; the other
        // 10 vanish.
        armorAmount = std::max(armorAmount - damgeAmount * 0.5f, 0.0f);
        armorBar->setFillAmount(armorAmount / totalArmor);
    }
    if (healthAmount <= 0) return healthAmount;
    healthAmount = std::max(healthAmount - damageToDone, 0.0f);
    healthBar->setFillAmount(healthAmount / totalHealth);
    // The exact comparison works because std::max returns precisely 0 once the hit uses up the
    // health.
    if (healthAmount == 0) {
        isdead = true;
        RewardedVideoManger* rewarded = RewardedVideoManger::instance;
        if (rewarded && rewarded->IsLoaded()) {
            // The string names the operation registered in describe, so the two must be renamed
            // together.
            invoke("stopTimeOnDeath", kFreezeAfterDeathSeconds);
            levelmanager->uimanager->ChangeUiState(static_cast<int>(UiManager::UiStates::reward));
        } else {
            levelmanager->levelFail();
        }
    }
    return healthAmount;
}

void PlayerHealth::stopTimeOnDeath() {
    // A refusal inside the two seconds has released time for the failure already; freezing it now
    // would hold the failure back for good.
    if (!levelmanager->uimanager->RewardPanel->activeInHierarchy()) return;
    // Time scale 0 stops scaled time for the whole game, not just for the player, while the offer
    // is on screen.
    engine().time().setTimeScale(0);
}

// Leaves the time scale as it is, so releasing a freeze is up to the caller.
void PlayerHealth::reset() {
    healthAmount = totalHealth;
    armorAmount = totalArmor;
    healthBar->setFillAmount(1);
    armorBar->setFillAmount(1);
    if (wolfCharacter_) {
        // The wolf keeps a life value of its own, which has to be refilled along with the pool.
        wolfCharacter_->life = totalHealth;
        wolfCharacter_->setEnabled(true);
        if (wolfInput_) wolfInput_->setEnabled(true);
        wolfCharacter_->resetdeath();
    }
    // Until this is cleared TakeDamage returns at once, so the refilled pool would be immune to
    // hits.
    isdead = false;
}

}  // namespace qb
