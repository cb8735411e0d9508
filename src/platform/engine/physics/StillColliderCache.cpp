#include "platform/engine/physics/StillColliderCache.h"

namespace qb {

const btDbvtVolume& StillColliderCache::restart(const btVector3& lo, const btVector3& hi,
                                                uint64_t stillVersion) {
    // Some 25 steps of a drone's flight: a walk of the trees costs more than the moves between two
    // walks spend looking through the few more colliders a bigger room holds.
    constexpr btScalar kRoom = 3;
    const btVector3 room(kRoom, kRoom, kRoom);
    room_ = btDbvtVolume::FromMM(lo - room, hi + room);
    version_ = stillVersion;
    near_.clear();
    return room_;
}

}  // namespace qb
