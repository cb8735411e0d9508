/*
 * Steers an animal with a stick, runs its jump, attacks and damage, and sets the matching animator
 * triggers. Awake() finds the components and turns authored names into ids, which the other
 * methods use. Update() moves the capsule, while jump() and attack() ask takesCommands() before
 * they start anything. Damage leads to a timed hit reaction or to death, and both stop the
 * steering.
 */
#include "platform/kits/animal/AnimalCharacter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/CharacterCapsule.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kits/animal/AnimalInput.h"

namespace qb {

void AnimalCharacter::describe(TypeInfo<AnimalCharacter>& t) {
    t.field("walkSpeed", &AnimalCharacter::walkSpeed);
    t.field("runSpeed", &AnimalCharacter::runSpeed);
    t.field("runFrom", &AnimalCharacter::runFrom);
    t.field("turnSpeed", &AnimalCharacter::turnSpeed);
    t.field("gravity", &AnimalCharacter::gravity);
    t.field("falls", &AnimalCharacter::falls);
    t.field("jumpHeight", &AnimalCharacter::jumpHeight);
    t.field("attackTriggers", &AnimalCharacter::attackTriggers);
    t.field("attackStates", &AnimalCharacter::attackStates);
    t.field("life", &AnimalCharacter::life);
    t.field("defense", &AnimalCharacter::defense);
    t.field("death", &AnimalCharacter::death);
    t.field("isTakingDamage", &AnimalCharacter::isTakingDamage);
    t.field("inmune", &AnimalCharacter::inmune);
    t.field("damageDelay", &AnimalCharacter::damageDelay);
    t.op("jump", &AnimalCharacter::jump);
    t.op("attack", &AnimalCharacter::attack);
}

void AnimalCharacter::Awake() {
    SceneObject& o = object();
    capsule_ = o.getComponent<CharacterCapsule>();
    body_ = o.getComponent<Rigidbody>();
    input_ = o.getComponent<AnimalInput>();
    anim_ = o.getComponentInChildren<Animator>(true);
    if (!capsule_)
        engine().log().error("object \"" + o.path() + "\": AnimalCharacter needs a CharacterCapsule");
    // Without an animator the character still moves and takes damage: setTrigger() does nothing
    // and attacking() is false.
    if (!anim_) return;
    // Triggers not authored are left alone; attack names must be there.
    jumpTrigger_ = anim_->paramId("Jump");
    hitTrigger_ = anim_->paramId("Hit");
    deathTrigger_ = anim_->paramId("Death");
    // Emptied first, so running Awake again does not list the same ids twice.
    attackTriggerIds_.clear();
    for (const std::string& n : attackTriggers) attackTriggerIds_.push_back(anim_->paramId(n));
    attackStateIds_.clear();
    for (const std::string& n : attackStates) attackStateIds_.push_back(anim_->stateId(0, n));
}

void AnimalCharacter::OnDisable() {
    // Otherwise a character enabled again would resume the jump from its old take-off height and
    // clock.
    jumping_ = false;
    isTakingDamage = false;
    hurtLeft_ = 0;
}

bool AnimalCharacter::takesCommands() const {
    return capsule_ && !death && !isTakingDamage && input_ && input_->enabled() && !attacking();
}

bool AnimalCharacter::attacking() const {
    if (!anim_) return false;
    // A trigger that still reads true counts as an attack, which refuses a second one before the
    // animator has entered the attack state.
    for (int id : attackTriggerIds_)
        if (id >= 0 && anim_->getBool(id)) return true;
    const int now = anim_->currentState(0);
    return now >= 0 &&
           std::find(attackStateIds_.begin(), attackStateIds_.end(), now) != attackStateIds_.end();
}

void AnimalCharacter::setTrigger(int id) {
    if (anim_ && id >= 0) anim_->setTrigger(id);
}

bool AnimalCharacter::jump() {
    if (!takesCommands() || jumping_ || !capsule_->isGrounded()) return false;
    jumping_ = true;
    jumpClock_ = 0;
    takeoffY_ = object().position().y;
    setTrigger(jumpTrigger_);
    return true;
}

bool AnimalCharacter::attack() {
    if (!takesCommands() || jumping_ || attackTriggerIds_.empty()) return false;
    setTrigger(attackTriggerIds_[size_t(engine().random().range(0, int(attackTriggerIds_.size())))]);
    return true;
}

void AnimalCharacter::Update() {
    if (!capsule_) return;
    const float dt = time().deltaTime();
    // With damageDelay 0.5 and frames of 0.2 s, the time left goes 0.3, 0.1, -0.1, and the
    // reaction ends on the third frame.
    if (isTakingDamage && (hurtLeft_ -= dt) <= 0) isTakingDamage = false;

    SceneObject& o = object();
    Vec3 step;
    if (!death && !isTakingDamage && input_) {
        const Vec2 s = input_->stick();
        // Turned before forward() is read, so this frame's step already follows the new heading.
        o.rotate({0, s.x * turnSpeed * dt, 0});
        // The threshold uses the size of s.y, so backing up can run too: with runFrom 0.7, a stick
        // at -0.8 moves back at 0.8 of runSpeed.
        step = o.forward() * (s.y * (std::fabs(s.y) >= runFrom ? runSpeed : walkSpeed) * dt);
    }
    if (jumping_) {
        // Height on the curve whose top is jumpHeight above take-off.
        const float rise = std::sqrt(2 * gravity * std::max(jumpHeight, 0.0f));
        jumpClock_ += dt;
        // With gravity 10 and jumpHeight 1.25, rise is 5, and at 0.5 s the height is 2.5 - 1.25 =
        // 1.25, the top.
        const float y = takeoffY_ + rise * jumpClock_ - 0.5f * gravity * jumpClock_ * jumpClock_;
        // The step is measured from where the object is now, so a move cut short by an obstacle is
        // made up from the curve instead of shifting it.
        step.y = y - o.position().y;
        const bool falling = rise - gravity * jumpClock_ < 0;
        // Contact below counts as landing only on the way down; otherwise touching the ground at
        // take-off would end the jump at once.
        if (capsule_->move(step) & CharacterCapsule::kBelow && falling) jumping_ = false;
        // A fall after the jump starts from rest, not from a speed gathered earlier.
        fallSpeed_ = 0;
        return;
    }
    if (falls) {
        fallSpeed_ += gravity * dt;
        step.y = -fallSpeed_ * dt;
    }
    // Contact with the ground resets the speed, so it does not build up while standing. A zero
    // step skips the capsule move.
    if (step != Vec3{} && capsule_->move(step) & CharacterCapsule::kBelow) fallSpeed_ = 0;
}

void AnimalCharacter::getDamaged(Vec3 direction, float amount) {
    // Hits during a reaction are ignored, so damageDelay also sets how long the character cannot
    // be hurt again.
    if (death || isTakingDamage || inmune) return;
    // Defense 4 turns a hit of 10 into 6 and a hit of 3 into 0; a zero hit still starts the
    // reaction if life remains.
    const float hit = std::max(amount - defense, 0.0f);
    // Called before the subtraction, so it sees the life from before the hit.
    OnGetDamaged(hit);
    life -= hit;
    if (life > 0)
        hitReaction(direction);
    else
        die();
}

void AnimalCharacter::ApplyDamage(float amount, Vec3 direction, Vec3 /*attackerPosition*/) {
    getDamaged(direction, amount);
}

void AnimalCharacter::hitReaction(Vec3 direction) {
    // jumping_ is left alone: a character hit in the air finishes its curve, without steering.
    isTakingDamage = true;
    hurtLeft_ = damageDelay;
    hitDirection_ = direction;
    setTrigger(hitTrigger_);
}

void AnimalCharacter::die() {
    death = true;
    // Ending the jump hands the body to the ordinary fall in Update(), which still runs after
    // death if falls is set.
    jumping_ = false;
    isTakingDamage = false;
    setTrigger(deathTrigger_);
    if (input_) input_->setEnabled(false);
}

}  // namespace qb
