#pragma once
// One authored weapon of a launcher: what it fires, how often, how much it carries.
#include <string>
#include <vector>

#include "platform/engine/TypeInfo.h"

namespace qb {

class SceneObject;
struct SceneTemplate;

enum class WeaponKind { Gun = 0, Missile = 1 };

template <>
struct EnumNames<WeaponKind> {
    static std::vector<std::string> get() { return {"Gun", "Missile"}; }
};

struct WeaponSlot {
    static void describe(TypeInfo<WeaponSlot>& t);

    std::string name;
    WeaponKind kind = WeaponKind::Gun;
    float fireInterval = 0.1f;      // scaled seconds between shots
    float damage = 10;              // a gun's hit, or a missile's blast on each enemy in it
    float range = 100;              // a gun's reach; how far a missile looks for a target
    int magazine = -1;              // shots before a reload; -1 never runs out, 0 is an empty slot
    float reloadTime = 1;           // scaled seconds
    SceneObject* muzzle = nullptr;  // fires along its forward axis; none = the launcher's object

    // Missiles only.
    const SceneTemplate* projectile = nullptr;  // none = a bare projectile made in code
    float speed = 30;                           // units per second
    float turnRate = 90;                        // degrees per second
    float lifetime = 5;                         // scaled seconds
    float blastRadius = 3;
    float seekAngle = 30;  // degrees off the muzzle's forward within which a target is taken at launch
};

}  // namespace qb
