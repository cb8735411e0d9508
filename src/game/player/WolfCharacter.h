#pragma once
// The wolf's animal character tied to the level: its buttons' jump and attack, the turret stance
// (camera handed to the turret view, body frozen), every hit routed into the shared health pool,
// and the revive.
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/kits/animal/AnimalCharacter.h"

namespace qb {

class CameraAdjustment;
class LevelManager;

class WolfCharacter : public AnimalCharacter {
public:
    static constexpr float kShootButtonHiddenSeconds = 1.5f;

    static void describe(TypeInfo<WolfCharacter>& t);
    void Start() override;

    void DoJump();
    void EnableButtton();
    void DoAttack();
    void EnterTurret();
    void ExitTurret();
    using AnimalCharacter::ApplyDamage;  // enemies' shots
    void ApplyDamage(int damage);
    // A hit smaller than the defense does nothing: it never heals.
    void getDamaged(Vec3 direction, float amount) override;
    void resetdeath();

    LevelManager* levelmanager = nullptr;

private:
    // The turret view on the follow camera's object, its pending glides cancelled; null without one.
    CameraAdjustment* turretCamera() const;
    void showUserHealthOnly() const;

    bool kinematicBeforeTurret_ = false;
};

}  // namespace qb
