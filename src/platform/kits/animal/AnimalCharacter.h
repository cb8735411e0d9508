#pragma once
// An animal's body on the character capsule of its object: it walks (runs with the stick pushed past
// runFrom) and turns by its AnimalInput, falls, jumps, attacks, reacts to hits and dies.
//
// The jump follows a height curve from the take-off point (jumpHeight at its top, under gravity), so
// other movers of the same capsule do not change its arc; it ends on the first ground met coming
// down. An attack sets one of attackTriggers at random and lasts while that trigger waits or the
// animation controller's layer 0 is in one of attackStates. While dead, in a hit reaction, attacking
// or with its input disabled it takes no commands; a jump also needs the ground underfoot.
//
// The controller's triggers "Jump", "Hit" and "Death" are set when authored. Death disables the
// input component; whoever revives the animal enables it again and clears `death`. An animal whose
// object another component pulls down (falls false) leaves gravity to it outside its own jumps.
// Enemies' shots land on it as DamageTaker, through getDamaged like every other hit.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/kits/enemy/DamageTaker.h"

namespace qb {

class AnimalInput;
class Animator;
class CharacterCapsule;
class Rigidbody;

class AnimalCharacter : public Component, public DamageTaker {
public:
    static void describe(TypeInfo<AnimalCharacter>& t);
    void Awake() override;
    void OnDisable() override;
    void Update() override;

    // False when the body cannot take the command now.
    bool jump();
    bool attack();
    // A hit from that direction (zero: none in particular) of that amount, less `defense`; ignored
    // while dead, in a hit reaction or immune. The remaining life decides between a hit reaction and
    // death.
    virtual void getDamaged(Vec3 direction, float amount);
    void ApplyDamage(float amount, Vec3 direction, Vec3 attackerPosition) override;

    bool jumping() const { return jumping_; }
    bool attacking() const;
    Vec3 hitDirection() const { return hitDirection_; }

    float walkSpeed = 2;    // units per second
    float runSpeed = 5;     // units per second
    float runFrom = 0.8f;   // stick push from which it runs
    float turnSpeed = 120;  // degrees per second at full sideways stick
    float gravity = 20;     // units per second squared
    bool falls = true;
    float jumpHeight = 1.5f;  // units above the take-off point
    std::vector<std::string> attackTriggers;
    std::vector<std::string> attackStates;
    float life = 100;
    float defense = 0;
    bool death = false;
    bool isTakingDamage = false;
    bool inmune = false;
    float damageDelay = 0.5f;  // seconds of a hit reaction, scaled

protected:
    // Raised with each hit's amount once it is accepted.
    virtual void OnGetDamaged(float /*amount*/) {}
    // Starts the hit reaction (damageDelay long) after an accepted hit that left life.
    void hitReaction(Vec3 direction);
    void die();

    Animator* animator() const { return anim_; }
    Rigidbody* rigidbody() const { return body_; }
    AnimalInput* input() const { return input_; }

private:
    bool takesCommands() const;
    void setTrigger(int id);

    CharacterCapsule* capsule_ = nullptr;
    Animator* anim_ = nullptr;
    Rigidbody* body_ = nullptr;
    AnimalInput* input_ = nullptr;
    std::vector<int> attackTriggerIds_;
    std::vector<int> attackStateIds_;
    int jumpTrigger_ = -1, hitTrigger_ = -1, deathTrigger_ = -1;
    bool jumping_ = false;
    float jumpClock_ = 0;  // seconds since take-off
    float takeoffY_ = 0;
    float fallSpeed_ = 0;  // units per second, downwards
    float hurtLeft_ = 0;   // seconds of hit reaction left
    Vec3 hitDirection_;
};

}  // namespace qb
