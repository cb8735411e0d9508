#pragma once
// An enemy's death and hit reactions, called by its authored animation and hit events, and its
// first target: the level's current player form, taken when it starts.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Animator;
class Collider;
class Rigidbody;
class ShooterAI;
class WeaponLauncher;

class EnemyDeathManager : public Component {
public:
    static void describe(TypeInfo<EnemyDeathManager>& t);

    bool isGorilla = true;  // carries no behaviour
    Animator* enemyAnimator = nullptr;
    // Strip the physics at death and destroy the enemy 5 seconds later.
    bool removeComponentsAfterDie = false;

    void Start() override;
    void Die();
    void RemoveComponents();
    void GetHitReaction();

private:
    // The engine destroys whole objects only: the AI, its gun and the physics are switched off.
    Collider* _capsuleCollider = nullptr;  // the body's collider, whatever its shape
    Rigidbody* _rigidbody = nullptr;
    ShooterAI* enemyAI = nullptr;
    WeaponLauncher* attack_ = nullptr;
};

}  // namespace qb
