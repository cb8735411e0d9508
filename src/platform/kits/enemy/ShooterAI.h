#pragma once
// The shooter character kit's enemy AI: flies after its target (FlyingSteering) and holds a firing
// distance from it (minDistance to maxDistance, along the ground), faces it, and while the target is
// within its gun's range and in front of it fires the gun slot of its WeaponLauncher, which keeps the
// interval and the ammunition. Each shot lands with hitChance (the engine's random numbers) unless
// something else stands in the way; a shot that lands damages the target's DamageTaker. A miss is
// aimed missSpread units off the target, so its tracer misses too.
//
// It dies with its LocationDamage (the death announcement): it stops where it is, clears the
// animator's attacking flag and sets the dying trigger, whose authored death calls the game's death
// handling. Without a target, or with one that is inactive, it hovers and holds fire.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/kits/enemy/EnemyDeathListener.h"
#include "platform/kits/enemy/FlyingSteering.h"

namespace qb {

class Animator;
class DamageTaker;
class WeaponLauncher;

class ShooterAI : public Component, public EnemyDeathListener {
public:
    static void describe(TypeInfo<ShooterAI>& t);

    SceneObject* target = nullptr;  // none: hovers until retargeted
    WeaponLauncher* gun = nullptr;  // none: the launcher on its own object
    int gunSlot = 0;
    Animator* animator = nullptr;  // none: the first on its object or children
    float minDistance = 8;         // along the ground
    float maxDistance = 16;
    float heightAboveTarget = 5;              // where it flies, within the steering's height band
    float aimHeight = 1;                      // above the target's origin
    float turnRate = 180;                     // degrees per second
    float fireAngle = 15;                     // degrees off its forward within which it fires
    float hitChance = 0.35f;                  // 0 to 1
    float missSpread = 3;                     // units
    std::string attackingFlag = "Attacking";  // animator flag, set while firing
    std::string dyingTrigger = "Dying";       // animator trigger, set at death
    FlyingSteering steering;

    // Takes a new target (none allowed) and looks up what its shots damage on it, once.
    void Retarget(SceneObject* newTarget);
    // Every active, live AI of the scene takes that target.
    static void RetargetAll(Scene& scene, SceneObject* newTarget);

    bool isDead() const { return dead_; }
    bool isAttacking() const { return attacking_; }
    DamageTaker* targetTaker() const { return taker_; }
    // For presentation and tests; the tracers themselves are the launcher's shot events.
    int shotsFired() const { return shots_; }
    int shotsLanded() const { return hits_; }

    void Awake() override;
    void Update() override;
    void OnEnemyDead(SceneObject& enemy) override;

private:
    bool targetPresent() const;
    void fire(Vec3 aim);
    void setAttacking(bool on);

    DamageTaker* taker_ = nullptr;
    int attackingId_ = -1;
    int dyingId_ = -1;
    bool attacking_ = false;
    bool dead_ = false;
    int shots_ = 0;
    int hits_ = 0;
};

}  // namespace qb
