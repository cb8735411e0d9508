#pragma once
// Physics internals: ray casts and sphere overlaps against the world as its collision objects were
// last placed (see PhysicsWorld). Only physics .cpp files include it.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/StepWorld.h"

namespace qb {

class PhysicsQueries {
public:
    PhysicsQueries(StepWorld& world, btDbvtBroadphase& broadphase);
    PhysicsQueries(const PhysicsQueries&) = delete;
    PhysicsQueries& operator=(const PhysicsQueries&) = delete;

    // As PhysicsWorld's.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                      bool hitTriggers);
    void overlapSphere(Vec3 center, float radius, std::vector<SceneObject*>& out, uint32_t layerMask,
                       bool hitTriggers);

private:
    StepWorld& world_;
    btDbvtBroadphase& broadphase_;
    // Stands in for the overlap sphere; not in the world.
    btSphereShape probeSphere_{1};
    btCollisionObject probe_;
    // The ray walk's stack, kept from cast to cast so casts allocate nothing.
    std::vector<const btDbvtNode*> rayStack_;
};

}  // namespace qb
