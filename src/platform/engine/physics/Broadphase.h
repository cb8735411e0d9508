#pragma once
// Physics internals: Bullet's dynamic-tree broadphase, which also keeps the bounds of every rigid
// body's proxy side by side in one array, in the order the bodies came. Each character move looks
// through every mover, and reading their bounds from one run of memory costs a fraction of going
// through each body to its proxy.
//
// It also counts what could put a character capsule inside something without the capsule's own
// sweeps seeing it: a static or kinematic proxy coming, going or moving other than by a character's
// swept move. Only physics .cpp files include it.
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
    // setAabb() for a character capsule's swept move, which leaves intrusions() as it is. Its new
    // leaf reaches farther ahead than a body's: a capsule keeps on its way step after step, and
    // each time it leaves its leaf the trees are searched for its new pairs.
    void moveCharacter(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                       btDispatcher* dispatcher) {
        const btScalar bodies = m_prediction;
        m_prediction = kCharacterPrediction;
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        m_prediction = bodies;
        boundsChanged(*proxy);
    }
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

    // Changes whenever something static or kinematic comes, goes or moves, but for characters' swept
    // moves; never 0.
    uint64_t intrusions() const { return intrusions_; }
    // Something was moved into another without a sweep.
    void noteIntrusion() { ++intrusions_; }

private:
    // How far ahead a character's leaf reaches, in half sizes of its bounds: five metres for a drone,
    // some forty of its steps.
    static constexpr btScalar kCharacterPrediction = 8;
    // A body's place in movers_ is its user index 2.
    std::vector<Mover> movers_;
    uint64_t intrusions_ = 1;
};

}  // namespace qb
