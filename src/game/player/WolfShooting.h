#pragma once
// The turret stance's weapons: while the fire button is held the two guns (slots 0 and 1) are asked
// every frame, and the launcher keeps each at its own rate; the missile button launches from one of
// the two missile pods (slots 2 and 3), picked at random.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Image;
class WeaponLauncher;

class WolfShooting : public Component {
public:
    static void describe(TypeInfo<WolfShooting>& t);

    void Start() override;
    void Update() override;

    void ShootFire(bool check);
    void MissileFire();

    WeaponLauncher* weaponControler = nullptr;  // the launcher on this object, found at start
    bool firing = false;
    Image* missileButtonImg = nullptr;
};

}  // namespace qb
