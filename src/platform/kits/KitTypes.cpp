#include "platform/kits/KitTypes.h"

#include "platform/engine/Registry.h"
#include "platform/kits/camera/FollowCamera.h"

namespace qb {

void registerKitTypes() {
    Registry& r = registry();
    r.add<FollowCamera>("FollowCamera");
}

}  // namespace qb
