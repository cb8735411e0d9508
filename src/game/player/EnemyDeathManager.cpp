/*
 * Carries an enemy from its first target to its removal. Start caches the sibling components and
 * gives the AI a target, Die stops the AI and the gun before it drives the death animation, and
 * RemoveComponents ends the physics and schedules destruction. The cached components may be absent
 * and are checked before use, whereas enemyAnimator must be assigned.
 */
#include "game/player/EnemyDeathManager.h"

#include "game/level/LevelManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kits/enemy/ShooterAI.h"
#include "platform/kits/weapons/WeaponLauncher.h"

namespace qb {

void EnemyDeathManager::describe(TypeInfo<EnemyDeathManager>& t) {
    t.field("isGorilla", &EnemyDeathManager::isGorilla);
    t.field("enemyAnimator", &EnemyDeathManager::enemyAnimator);
    t.field("removeComponentsAfterDie", &EnemyDeathManager::removeComponentsAfterDie);
    t.op("Die", &EnemyDeathManager::Die);
    t.op("RemoveComponents", &EnemyDeathManager::RemoveComponents);
    t.op("GetHitReaction", &EnemyDeathManager::GetHitReaction);
}

void EnemyDeathManager::Start() {
    SceneObject& self = object();
    _capsuleCollider = self.getComponent<Collider>();
    _rigidbody = self.getComponent<Rigidbody>();
    enemyAI = self.getComponent<ShooterAI>();
    // The lookup below leaves a target that is already set alone, and falls back to the wolf while
    // the level has no current player.
    attack_ = self.getComponent<WeaponLauncher>();
    // A wave spawns after the last form change turned the enemies already there: it goes after the
    // form the player is in now.
    if (enemyAI && !enemyAI->target)
        if (const LevelManager* lm = scene().findObjectOfType<LevelManager>())
            enemyAI->Retarget(lm->currentPlayer ? lm->currentPlayer : lm->wolf);
}

void EnemyDeathManager::Die() {
    // Switched off first, so the body neither chases nor shoots while the death animation plays.
    if (enemyAI) enemyAI->setEnabled(false);
    if (attack_) attack_->setEnabled(false);
    enemyAnimator->setBool("Death1", true);
    enemyAnimator->setBool("Attacking", false);
    enemyAnimator->setTrigger("Death");
    if (removeComponentsAfterDie) RemoveComponents();
}

void EnemyDeathManager::RemoveComponents() {
    // This is also registered as an operation of its own, so the setting is tested again here and
    // not just in Die.
    if (!removeComponentsAfterDie) return;
    if (_capsuleCollider) _capsuleCollider->setEnabled(false);
    if (_rigidbody) _rigidbody->setEnabled(false);
    scene().destroy(object(), 5);
}

void EnemyDeathManager::GetHitReaction() {
    enemyAnimator->setTrigger("Hit");
}

}  // namespace qb
