#pragma once
// Drops an enemy's model out of the sky once the enemy is dead: its lights go out, it chars, falls
// under gravity, tumbling, and comes to rest on whatever lies below. Goes on a child that holds the model, so
// the enemy itself (its colliders, its place in the wave) stays where the game left it.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class LocationDamage;
class MeshRenderer;
class Pulse;

class WreckFall : public Component {
public:
    static void describe(TypeInfo<WreckFall>& t);
    void Start() override;
    void Update() override;

    float tumble = 240;       // degrees per second while falling
    float restHeight = 0.3f;  // of the model's origin over the ground it lands on
    float charred = 0.35f;    // of each colour's brightness left on the wreck

private:
    void wreck();

    LocationDamage* enemy_ = nullptr;
    std::vector<MeshRenderer*> meshes_;
    std::vector<Pulse*> lights_;
    bool falling_ = false, landed_ = false;
    float speed_ = 0;  // units per second, downward
    float floor_ = 0;  // world height the model comes to rest at
    Vec3 spinAxis_;
};

}  // namespace qb
