/*
 * Binds each WeaponSlot member to a string name through TypeInfo, so that slots, such as those in
 * the launcher's weapons list, can be handled field by field; a member added to the struct needs
 * its own line here.
 */
#include "platform/kits/weapons/WeaponSlot.h"

namespace qb {

void WeaponSlot::describe(TypeInfo<WeaponSlot>& t) {
    t.field("name", &WeaponSlot::name);
    t.field("kind", &WeaponSlot::kind);
    t.field("fireInterval", &WeaponSlot::fireInterval);
    t.field("damage", &WeaponSlot::damage);
    t.field("range", &WeaponSlot::range);
    t.field("magazine", &WeaponSlot::magazine);
    t.field("reloadTime", &WeaponSlot::reloadTime);
    t.field("muzzle", &WeaponSlot::muzzle);
    t.field("projectile", &WeaponSlot::projectile);
    t.field("speed", &WeaponSlot::speed);
    t.field("turnRate", &WeaponSlot::turnRate);
    t.field("lifetime", &WeaponSlot::lifetime);
    t.field("blastRadius", &WeaponSlot::blastRadius);
    t.field("seekAngle", &WeaponSlot::seekAngle);
}

}  // namespace qb
