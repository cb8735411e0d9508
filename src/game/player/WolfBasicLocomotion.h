#pragma once
// The wolf's own walking under the on-screen stick: forward only (never backwards, never sideways),
// turning by the sideways stick, a simple per-frame gravity, a jump, three melee attacks and the
// turret stance. actionMode suspends the walking while a jump, an attack or the stance runs.
// The attack animations end an attack by calling attackEnded (authored on the wolf's animator).
#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Animator;
class CharacterCapsule;
class LevelManager;

class WolfBasicLocomotion : public Component {
public:
    static constexpr std::array<const char*, 3> kAttackTriggers{"LeftAttack", "RightAttack", "DoubleAttack"};
    static constexpr std::array<const char*, 3> kAttackStates{"Left Attack", "Right Attack", "Double Attack"};

    static void describe(TypeInfo<WolfBasicLocomotion>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Jump();
    Sequence GoJump();
    void hitAttack();
    void TurretModeEnter();
    void TurretModeExit();
    // Frees the walking when an attack animation ends, unless a jump or the stance still holds it.
    void attackEnded();

    float speedFactor = 5;     // units per second at full stick
    float rotationSpeed = 90;  // degrees per second at full sideways stick
    float verticalValue = 0;
    float horizontalValue = 0;
    float verticalVelocity = 0;  // negative downwards
    float blendValueX = 0;
    float blendValueY = 0;  // authored, read by nothing
    std::string verticalAxis = "Vertical";
    std::string horizontalAxis = "Horizontal";
    bool actionMode = false;
    float jumpHeight = 2;
    float targetheigt = 0;

private:
    void find();
    void setFloat(int id, float v) const;

    Vec3 move;
    CharacterCapsule* controller = nullptr;
    LevelManager* levelmanager = nullptr;
    Animator* anim = nullptr;
    int hitanims = 0;
    bool halfAchived = false;
    bool turret_ = false;

    Input::Id verticalId_ = -1, horizontalId_ = -1;
    int blend_ = -1, blend2_ = -1, turretTrigger_ = -1, turretExitTrigger_ = -1;
    std::array<int, 3> attackTriggerIds_{-1, -1, -1};
    std::array<int, 3> attackStateIds_{-1, -1, -1};
};

}  // namespace qb
