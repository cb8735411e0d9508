/*
 * Wraps the tree broadphase's proxy calls to keep movers_ and the intrusion count in step with it.
 * Each rigid body stores its own array index, so a bounds update finds its entry without a search,
 * and adding or removing a body must keep those indices right.
 */
#include "platform/engine/physics/Broadphase.h"

namespace qb {

namespace {

// Null for collision objects that are not rigid bodies; these get no entry in movers_.
btRigidBody* bodyOf(const btBroadphaseProxy& proxy) {
    return btRigidBody::upcast(static_cast<btCollisionObject*>(proxy.m_clientObject));
}

}  // namespace

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* object, int group, int mask, btDispatcher* dispatcher) {
    ++intrusions_;
    btBroadphaseProxy* proxy =
        btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, object, group, mask, dispatcher);
    if (btRigidBody* body = bodyOf(*proxy)) {
        // The size before the push is the new entry's index.
        body->setUserIndex2(static_cast<int>(movers_.size()));
        movers_.push_back({proxy->m_aabbMin, proxy->m_aabbMax, body});
    }
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    ++intrusions_;
    if (btRigidBody* body = bodyOf(*proxy)) {
        // Erased in place, so the others keep their order.
        auto at = movers_.begin() + body->getUserIndex2();
        // Removing index 1 of four moves entries 2 and 3 down to 1 and 2, so their stored indices
        // drop by one as well.
        for (auto it = movers_.erase(at); it != movers_.end(); ++it)
            it->body->setUserIndex2(it->body->getUserIndex2() - 1);
        body->setUserIndex2(-1);
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    // Dynamic bodies move every step, and never put a character capsule out of its way.
    if (static_cast<const btCollisionObject*>(proxy->m_clientObject)->isStaticOrKinematicObject())
        ++intrusions_;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    // Runs after the base call, because it copies the bounds from the proxy.
    boundsChanged(*proxy);
}

}  // namespace qb
