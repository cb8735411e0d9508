#pragma once
// Physics internals: the still colliders (static ones and static triggers) around a character
// capsule. Walking the broadphase for them every move would cost more than the move's sweeps, so
// they are gathered with room to spare and kept until the capsule leaves that room or a still
// collider comes, goes or moves. Only physics .cpp files include it.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/physics/NearbyObject.h"

namespace qb {

class StillColliderCache {
public:
    void reserve(size_t colliders) { near_.reserve(colliders); }
    // Whether it holds every still collider within the bounds as of that still version.
    bool covers(const btDbvtVolume& bounds, uint64_t stillVersion) const {
        return version_ == stillVersion && room_.Contain(bounds);
    }
    // Empties it for the bounds and that still version; the room returned, the bounds with room to
    // spare, is where the caller gathers what to add.
    const btDbvtVolume& restart(const btVector3& lo, const btVector3& hi, uint64_t stillVersion);
    void add(btCollisionObject* o) { near_.emplace_back(o); }
    // Appends to `out` those whose bounds meet the box.
    void collect(const btVector3& lo, const btVector3& hi, std::vector<NearbyObject>& out) const {
        for (const NearbyObject& o : near_)
            if (o.meets(lo, hi)) out.push_back(o);
    }

private:
    std::vector<NearbyObject> near_;
    btDbvtVolume room_ = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(0, 0, 0));
    uint64_t version_ = 0;
};

}  // namespace qb
