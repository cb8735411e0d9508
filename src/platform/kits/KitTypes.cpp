/*
 * Adds the kits' component classes to the shared registry, each under a string equal to its class
 * name, in one explicit list that registerKitTypes runs through.
 */
#include "platform/kits/KitTypes.h"

#include "platform/engine/Registry.h"
#include "platform/kits/animal/AnimalCharacter.h"
#include "platform/kits/animal/AnimalInput.h"
#include "platform/kits/camera/FollowCamera.h"
#include "platform/kits/enemy/LocationDamage.h"
#include "platform/kits/enemy/ShooterAI.h"
#include "platform/kits/enemy/WreckFall.h"
#include "platform/kits/indicator/OffScreenIndicator.h"
#include "platform/kits/joystick/Joystick.h"
#include "platform/kits/weapons/HomingMissile.h"
#include "platform/kits/weapons/WeaponLauncher.h"

namespace qb {

void registerKitTypes() {
    Registry& r = registry();
    // Only component classes belong here: SmoothFollowSettings and OrbitSettings have a describe
    // too, but they are plain structs held as FollowCamera's members.
    r.add<FollowCamera>("FollowCamera");
    r.add<LocationDamage>("LocationDamage");
    r.add<ShooterAI>("ShooterAI");
    r.add<WreckFall>("WreckFall");
    r.add<WeaponLauncher>("WeaponLauncher");
    r.add<HomingMissile>("HomingMissile");
    r.add<Joystick>("Joystick");
    r.add<AnimalInput>("AnimalInput");
    r.add<AnimalCharacter>("AnimalCharacter");
    r.add<OffScreenIndicator>("OffScreenIndicator");
}

}  // namespace qb
