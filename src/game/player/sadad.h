#pragma once
// A fixed ten-point hit on one chosen enemy, fired from authored bindings, with cube named as the
// attacker.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class LocationDamage;

class sadad : public Component {
public:
    static constexpr float kHitDamage = 10;

    static void describe(TypeInfo<sadad>& t);

    void hit();

    LocationDamage* ld = nullptr;
    SceneObject* cube = nullptr;
};

}  // namespace qb
