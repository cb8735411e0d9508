/*
 * Restarts the cache around new bounds, one unit wider on each side, so bounds from 2 to 4 become
 * 1 to 5.
 */
#include "platform/engine/physics/StillColliderCache.h"

namespace qb {

const btDbvtVolume& StillColliderCache::restart(const btVector3& lo, const btVector3& hi,
                                                uint64_t stillVersion) {
    constexpr btScalar kRoom = 1;
    const btVector3 room(kRoom, kRoom, kRoom);
    room_ = btDbvtVolume::FromMM(lo - room, hi + room);
    version_ = stillVersion;
    near_.clear();
    return room_;
}

}  // namespace qb
