#pragma once
// Physics internals: what overlaps a probe object (a query shape, not in the world) with some depth,
// by node. Only physics .cpp files include it.
#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/PhysicsNode.h"

namespace qb {

struct ProbeCallback : btCollisionWorld::ContactResultCallback {
    explicit ProbeCallback(const btCollisionObject& probe) : probe(&probe) {}
    // probeIsA: the point's normal, on the other object, points at the probe.
    virtual void found(PhysicsNode& n, const btManifoldPoint& p, bool probeIsA) = 0;
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        if (p.getDistance() >= 0) return 0;
        bool probeIsA = a->getCollisionObject() == probe;
        PhysicsNode* n = probeIsA ? PhysicsNode::of(b->getCollisionObject(), indexB)
                                  : PhysicsNode::of(a->getCollisionObject(), indexA);
        if (n) found(*n, p, probeIsA);
        return 0;
    }
    const btCollisionObject* probe;
};

}  // namespace qb
