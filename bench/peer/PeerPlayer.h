#pragma once
// The benchmark level's runner: circles the origin on its character capsule at a steady speed,
// falling under gravity onto whatever is below.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class CharacterCapsule;

class PeerPlayer : public Component {
public:
    static void describe(TypeInfo<PeerPlayer>& t);

    void Awake() override;
    void FixedUpdate() override;

    float ringRadius = 20;
    float speed = 5;  // units/s along the circle
    float gravity = 9.8f;

private:
    CharacterCapsule* capsule_ = nullptr;
    float angle_ = 0;  // radians
    Vec3 velocity_;
};

}  // namespace qb
