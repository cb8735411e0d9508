#pragma once
// A flying drone of the benchmark level: every fixed step it closes in on the player at up to its
// speed, holding a horizontal distance and a height, and every firePeriod seconds it casts a ray at
// the player, damaging its health when the ray's first hit is the player.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class CharacterCapsule;
class PeerHealth;

class PeerDrone : public Component {
public:
    static void describe(TypeInfo<PeerDrone>& t);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    int shots() const { return shots_; }
    int hits() const { return hits_; }

    SceneObject* player = nullptr;
    PeerHealth* health = nullptr;
    float speed = 6;         // units/s
    float keepDistance = 8;  // horizontal, from the player
    float hoverHeight = 4;
    float firePeriod = 1.5f;  // scaled seconds

private:
    Sequence fire();

    CharacterCapsule* capsule_ = nullptr;
    int shots_ = 0;
    int hits_ = 0;
};

}  // namespace qb
