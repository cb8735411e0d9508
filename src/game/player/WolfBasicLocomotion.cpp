/*
 * Turns the two stick axes into capsule moves, a turn about the y axis and blend values for the
 * animator, once per frame. The axis ids are resolved in Awake and the capsule, level manager and
 * animator at each enable, so Update works from stored handles. Jump, hitAttack and
 * TurretModeEnter raise actionMode, which makes Update return before it moves anything; landing,
 * attackEnded and TurretModeExit lower it again. During a jump the GoJump sequence moves the
 * capsule itself, with the same verticalVelocity that Update uses for gravity.
 */
#include "game/player/WolfBasicLocomotion.h"

#include <algorithm>
#include <cmath>

#include "game/level/LevelManager.h"
#include "game/ui/UiManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/CharacterCapsule.h"

namespace qb {

void WolfBasicLocomotion::describe(TypeInfo<WolfBasicLocomotion>& t) {
    t.field("speedFactor", &WolfBasicLocomotion::speedFactor);
    t.field("rotationSpeed", &WolfBasicLocomotion::rotationSpeed);
    t.field("verticalValue", &WolfBasicLocomotion::verticalValue);
    t.field("horizontalValue", &WolfBasicLocomotion::horizontalValue);
    t.field("verticalVelocity", &WolfBasicLocomotion::verticalVelocity);
    t.field("blendValueX", &WolfBasicLocomotion::blendValueX);
    t.field("blendValueY", &WolfBasicLocomotion::blendValueY);
    t.field("verticalAxis", &WolfBasicLocomotion::verticalAxis);
    t.field("horizontalAxis", &WolfBasicLocomotion::horizontalAxis);
    t.field("actionMode", &WolfBasicLocomotion::actionMode);
    t.field("jumpHeight", &WolfBasicLocomotion::jumpHeight);
    t.field("targetheigt", &WolfBasicLocomotion::targetheigt);
    t.op("Jump", &WolfBasicLocomotion::Jump);
    t.op("GoJump", &WolfBasicLocomotion::GoJump);
    t.op("hitAttack", &WolfBasicLocomotion::hitAttack);
    t.op("TurretModeEnter", &WolfBasicLocomotion::TurretModeEnter);
    t.op("TurretModeExit", &WolfBasicLocomotion::TurretModeExit);
    t.op("attackEnded", &WolfBasicLocomotion::attackEnded);
}

void WolfBasicLocomotion::Awake() {
    Input& input = engine().input();
    verticalId_ = input.axisId(verticalAxis);
    horizontalId_ = input.axisId(horizontalAxis);
}

void WolfBasicLocomotion::OnEnable() {
    find();
}

// Switched off, its jump and attack are cut short (sequence stopped, animator reset): it walks again
// when it comes back, unless it is still in the turret stance.
void WolfBasicLocomotion::OnDisable() {
    // A jump cut short after its peak leaves this set; if kept, the next GoJump would skip its
    // rise and begin with the descent.
    halfAchived = false;
    if (!turret_) actionMode = false;
}

void WolfBasicLocomotion::find() {
    controller = object().getComponent<CharacterCapsule>();
    levelmanager = scene().findObjectOfType<LevelManager>();
    anim = object().getComponentInChildren<Animator>(true);
    if (!anim) return;
    blend_ = anim->paramId("Blend");
    blend2_ = anim->paramId("Blend2");
    turretTrigger_ = anim->paramId("Turret");
    turretExitTrigger_ = anim->paramId("TurretExit");
    // The two name arrays pair up by index. The states are looked up in layer 0, the layer
    // hitAttack asks for its current state.
    for (size_t i = 0; i < kAttackTriggers.size(); ++i) {
        attackTriggerIds_[i] = anim->paramId(kAttackTriggers[i]);
        attackStateIds_[i] = anim->stateId(0, kAttackStates[i]);
    }
}

void WolfBasicLocomotion::setFloat(int id, float v) const {
    if (anim && id >= 0) anim->setFloat(id, v);
}

void WolfBasicLocomotion::Update() {
    SceneObject& o = object();
    const Vec3 e = o.eulerAngles();
    // Roll is zeroed before the actionMode test, so the wolf is also kept level during jumps,
    // attacks and the stance.
    o.setEulerAngles({e.x, e.y, 0});
    const Input& input = engine().input();
    verticalValue = input.axis(verticalId_);
    horizontalValue = input.axis(horizontalId_);
    if (actionMode || !controller) return;

    const float dt = time().deltaTime();
    // A left turn, say -0.5, also passes this test; the turn block further down then sets both
    // blends again, so the order of the blocks matters.
    if (verticalValue <= 0.06f && horizontalValue <= 0.2f) {
        setFloat(blend_, 0);
        setFloat(blend2_, 0);
    }
    if (verticalValue > 0.06f) {
        blendValueX = lerp(blendValueX, verticalValue, dt * 100);
        setFloat(blend_, blendValueX);
        move = o.forward();
        // At full stick, with speedFactor 5 and a 0.02 s frame, this is a step of 0.1 units.
        controller->move(move * (dt * speedFactor * verticalValue));
    }
    if (horizontalValue > 0.2f || horizontalValue < -0.2f) {
        // Replaces the blend set by the walking block. Turning on the spot still gets 0.1, so the
        // animator does not stand idle while the body rotates.
        setFloat(blend_, std::clamp(verticalValue > 0 ? verticalValue : 0.1f, 0.1f, 1.0f));
        setFloat(blend2_, std::clamp(std::fabs(horizontalValue), 0.0f, 0.1f));
        o.rotate({0, dt * rotationSpeed * horizontalValue, 0});
    }
    // Gravity adds 1 per airborne frame, whatever the frame's length: three such frames from zero
    // give -3, which moves the capsule 0.06 down in a 0.02 s frame.
    if (!controller->isGrounded()) verticalVelocity -= 1;
    move = {0, verticalVelocity * std::clamp(dt, 0.0f, 1.0f), 0};
    controller->move(move);
}

// Tests for the capsule here because GoJump uses it without a test.
void WolfBasicLocomotion::Jump() {
    if (actionMode || !controller) return;
    verticalVelocity = 0;
    actionMode = true;
    startSequence("GoJump", GoJump());
}

Sequence WolfBasicLocomotion::GoJump() {
    SceneObject& o = object();
    // Fixed once at take-off: from y 1 with jumpHeight 2, the rise lasts until y is above 3.
    targetheigt = o.position().y + jumpHeight;
    for (;;) {
        const float dt = time().deltaTime();
        const float y = o.position().y;
        if (y < targetheigt && !halfAchived) {
            // The rise's vertical part is the target height itself, as the jump was tuned.
            move = o.transformDirection({0, targetheigt, 0.5f});
            controller->move(move * (dt * speedFactor));
            co_await nextFrame();
            continue;
        }
        // Once set, the flag keeps the sequence descending although y drops below the target
        // again.
        if (y > targetheigt) halfAchived = true;
        if (!halfAchived) {
            co_await nextFrame();
            continue;
        }
        // Read before this frame's move, so the landing frame frees the walking, makes one last
        // move and then ends.
        const bool landed = controller->isGrounded();
        if (landed) {
            actionMode = false;
            halfAchived = false;
        } else {
            verticalVelocity -= 1;
        }
        verticalVelocity = lerp(0.0f, verticalVelocity, 2 * dt);
        move = o.transformDirection({0, verticalVelocity, 0.5f});
        controller->move(move * (dt * speedFactor));
        if (landed) co_return;
        co_await nextFrame();
    }
}

void WolfBasicLocomotion::hitAttack() {
    // Nothing else ends an attack than its animation, so without one there is none.
    if (!anim) return;
    const int now = anim->currentState(0);
    // A press during one of the three attacks is ignored. The test for a negative state keeps
    // unresolved ids of -1 from matching.
    if (now >= 0 && std::find(attackStateIds_.begin(), attackStateIds_.end(), now) != attackStateIds_.end())
        return;
    actionMode = true;
    hitanims = engine().random().range(0, 3);
    anim->setTrigger(attackTriggerIds_[size_t(hitanims)]);
}

void WolfBasicLocomotion::attackEnded() {
    // The name must stay the one Jump starts the sequence under.
    if (turret_ || isSequenceRunning("GoJump")) return;
    actionMode = false;
}

void WolfBasicLocomotion::TurretModeEnter() {
    if (levelmanager && levelmanager->changingForm()) return;
    actionMode = true;
    // Tells the stance apart from other actions, so that attackEnded and OnDisable leave
    // actionMode raised.
    turret_ = true;
    if (anim) anim->setTrigger(turretTrigger_);
    if (levelmanager && levelmanager->uimanager)
        levelmanager->uimanager->ChangeUiState(static_cast<int>(UiManager::UiStates::wolfTurret));
}

// Unlike entering, leaving is not refused while the form is changing.
void WolfBasicLocomotion::TurretModeExit() {
    actionMode = false;
    turret_ = false;
    if (anim) anim->setTrigger(turretExitTrigger_);
    if (levelmanager && levelmanager->uimanager)
        levelmanager->uimanager->ChangeUiState(static_cast<int>(UiManager::UiStates::wolfControls));
}

}  // namespace qb
