#pragma once
// What an enemy's shots damage: the player's forms implement it on their damage entries. An enemy
// finds it on its target, or the target's parents or children, once each time it takes a target.
#include "platform/engine/Math.h"

namespace qb {

class DamageTaker {
public:
    virtual ~DamageTaker() = default;
    // One shot that landed: its damage, the direction it travelled (unit length) and where it was
    // fired from.
    virtual void ApplyDamage(float amount, Vec3 direction, Vec3 attackerPosition) = 0;

protected:
    DamageTaker() = default;
    DamageTaker(const DamageTaker&) = default;
    DamageTaker& operator=(const DamageTaker&) = default;
};

}  // namespace qb
