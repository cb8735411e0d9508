#pragma once
// Physics internals: Bullet's dynamic-tree broadphase, which also keeps the bounds of every rigid
// body's proxy side by side in one array, in the order the bodies came. Each character move looks
// through every mover, and reading their bounds from one run of memory costs a fraction of going
// through each body to its proxy. Only physics .cpp files include it.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace qb {

class Broadphase : public btDbvtBroadphase {
public:
    struct Mover {
        btVector3 lo, hi;  // its proxy's bounds
        btRigidBody* body;
    };

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* object, int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    // For whoever sets a proxy's bounds without setAabb().
    void boundsChanged(const btBroadphaseProxy& proxy) {
        if (btRigidBody* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy.m_clientObject))) {
            Mover& m = movers_[static_cast<size_t>(body->getUserIndex2())];
            m.lo = proxy.m_aabbMin;
            m.hi = proxy.m_aabbMax;
        }
    }

    // Every rigid body in the world, kinematic ones included, in the order they came.
    const std::vector<Mover>& movers() const { return movers_; }

private:
    // A body's place in movers_ is its user index 2.
    std::vector<Mover> movers_;
};

}  // namespace qb
