#pragma once
// What the drones' shots land on: a pool of hit points and a count of the damage taken.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class PeerHealth : public Component {
public:
    static void describe(TypeInfo<PeerHealth>& t);

    void damage(int amount);
    int damageTaken() const { return damageTaken_; }

    int hp = 1000000;

private:
    int damageTaken_ = 0;
};

}  // namespace qb
