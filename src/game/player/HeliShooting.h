#pragma once
// The helicopter's weapons: while the fire button is held its three guns (slots 0, 1 and 2) are
// asked every frame, and the launcher keeps each at its own rate; the missile button launches from
// one of the two missile pods (slots 3 and 4), picked at random.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Image;
class WeaponLauncher;

class HeliShooting : public Component {
public:
    static void describe(TypeInfo<HeliShooting>& t);

    void Update() override;

    void ShootFire(bool check);
    void MissileFire();

    WeaponLauncher* weaponControler = nullptr;
    bool firing = false;
    Image* missileButtonImg = nullptr;
};

}  // namespace qb
