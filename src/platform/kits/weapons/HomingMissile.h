#pragma once
// A missile in flight: flies along its forward axis, turning toward its target by at most turnRate
// degrees a second, and explodes on the first solid collider in its path (rays each fixed step, so
// a fast missile never passes through a thin wall), on a contact or trigger with a solid object,
// on coming within hitRadius of its target, or when its lifetime runs out. The blast damages every
// live LocationDamage within blastRadius once, reports itself to the launcher that fired it, and
// the missile is destroyed at the end of the frame.
//
// A lost target (dead, destroyed or inactive) leaves the missile flying straight on.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace qb {

class LocationDamage;
class WeaponLauncher;
struct WeaponSlot;

class HomingMissile : public Component {
public:
    static void describe(TypeInfo<HomingMissile>& t);

    float speed = 30;     // units per second
    float turnRate = 90;  // degrees per second
    float lifetime = 5;   // scaled seconds
    float damage = 10;
    float blastRadius = 3;
    float hitRadius = 0.5f;  // this close to the target is a hit
    LocationDamage* target = nullptr;

    // Takes the slot's flight and blast, its target and the launcher's layers.
    void arm(const WeaponSlot& w, LocationDamage* aim, uint32_t layerMask, WeaponLauncher* launcher,
             int slot);

    bool exploded() const { return exploded_; }
    float age() const { return age_; }

    void FixedUpdate() override;
    void OnCollisionEnter(SceneObject& other) override;
    void OnTriggerEnter(SceneObject& other) override;

private:
    bool targetLost() const;
    // A solid object on a layer the missile may hit, not the launcher's own.
    bool stopsMissile(const SceneObject& other) const;
    void explode(Vec3 at, SceneObject* struck);

    uint32_t layerMask_ = kDefaultRaycastLayers;
    WeaponLauncher* launcher_ = nullptr;
    int slot_ = 0;
    float age_ = 0;
    bool exploded_ = false;
    std::vector<SceneObject*> overlaps_;
    std::vector<LocationDamage*> struck_;
};

}  // namespace qb
