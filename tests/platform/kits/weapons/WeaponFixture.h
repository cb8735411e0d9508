#pragma once
// Weapon scenes built in code: turrets on the player's layer looking down +z, and enemies whose
// colliders sit on a child, as enemy models carry them.
#include <string>
#include <vector>

#include "../../engine/physics/PhysicsFixture.h"
#include "app/AllTypes.h"
#include "platform/kits/enemy/LocationDamage.h"
#include "platform/kits/weapons/WeaponLauncher.h"

namespace qb::test {

constexpr int kPlayerLayer = 8;

// A launcher at the origin looking down +z on the player's layer, one gun of three rounds a magazine
// firing every 0.1 s, reloading in 0.5 s. Frames are 0.02 s.
class WeaponFixture : public PhysicsFixture {
protected:
    WeaponFixture() { launcher_ = &turret("turret", {0, 0, 0}); }
    WeaponLauncher& turret(const std::string& name, Vec3 position) {
        registerAllTypes();
        SceneObject& o = object(name);
        o.setPosition(position);
        o.setLayer(kPlayerLayer);
        o.addComponent<BoxCollider>().setSize({1, 1, 1});  // the shooter's own body, around the muzzle
        WeaponLauncher& l = o.addComponent<WeaponLauncher>();
        l.ignoreLayers = {2, kPlayerLayer};
        WeaponSlot gun;
        gun.name = "gun";
        gun.fireInterval = 0.1f;
        gun.damage = 25;
        gun.range = 20;
        gun.magazine = 3;
        gun.reloadTime = 0.5f;
        l.weapons = {gun};
        return l;
    }
    WeaponSlot& gun() { return launcher_->weapons[0]; }
    // An enemy of 100 hit points, its collider on a child as enemy models carry them.
    LocationDamage& enemy(const std::string& name, Vec3 position) {
        SceneObject& e = object(name);
        e.setPosition(position);
        box(name + "Hull", position, {1, 1, 1}, &e);
        return e.addComponent<LocationDamage>();
    }
    std::vector<WeaponEvent> events() const { return events(*launcher_); }
    static std::vector<WeaponEvent> events(const WeaponLauncher& l) {
        auto e = l.eventsThisFrame();
        return {e.begin(), e.end()};
    }

    WeaponLauncher* launcher_ = nullptr;
};

}  // namespace qb::test
