#include "platform/kits/KitTypes.h"

#include "platform/engine/Registry.h"
#include "platform/kits/camera/FollowCamera.h"
#include "platform/kits/enemy/LocationDamage.h"

namespace qb {

void registerKitTypes() {
    Registry& r = registry();
    r.add<FollowCamera>("FollowCamera");
    r.add<LocationDamage>("LocationDamage");
}

}  // namespace qb
