/*
 * Finds which pairs touch during a collision pass and hands them to the contact tracker. A
 * character capsule against a box trigger is settled by a direct depth test and noted in touches_;
 * other pairs take Bullet's default path, whose contacts end up in manifolds. reportTouches()
 * reads both sources and must follow the pass it reports.
 */
#include "platform/engine/physics/TriggerDispatcher.h"

#include "platform/engine/physics/ClosedFormQueries.h"
#include "platform/engine/physics/ContactTracker.h"
#include "platform/engine/physics/NearbyObject.h"
#include "platform/engine/physics/PhysicsNode.h"

namespace qb {

namespace {

// A manifold point this close counts as touching; farther ones are Bullet's look-ahead.
constexpr float kTouchDistance = 0.01f;

}  // namespace

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&TriggerDispatcher::nearCallback);
}

void TriggerDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                     const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    PhysicsNode* na = PhysicsNode::owning(a);
    PhysicsNode* nb = PhysicsNode::owning(b);
    // Puts the capsule first, so the test below needs only one order. A body's compound has no
    // owning node and takes the default path.
    if (na && nb && nb->character) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    UprightCapsule cap;
    NearbyObject box;
    // The order matters: cap and box are filled in by the last two operands, so they are valid
    // only when the whole test holds.
    const bool closedForm = na && nb && na->character && nb->party.trigger &&
                            uprightCapsule(a->getCollisionShape(), cap) &&
                            (box = NearbyObject(b)).kind == NearbyObject::Kind::Box;
    if (!closedForm) {
        defaultNearCallback(pair, d, info);
        return;
    }
    // Bullet's default callback makes this check itself, so the shortcut has to repeat it to keep
    // the same filtering.
    if (!d.needsCollision(a, b)) return;
    // Touching: in the box, or no farther from it than a manifold point would count.
    btVector3 out;
    // Depth is negative across a gap: -0.005 still counts as touching, -0.02 does not.
    if (capsuleBoxDepth(a->getWorldTransform().getOrigin(), cap, box, out) >= -kTouchDistance)
        static_cast<TriggerDispatcher&>(d).touches_.emplace_back(na, nb);
}

void TriggerDispatcher::reportTouches(ContactTracker& contacts) {
    int manifolds = getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kTouchDistance) continue;
            PhysicsNode* a = PhysicsNode::of(m->getBody0(), p.m_index0);
            PhysicsNode* b = PhysicsNode::of(m->getBody1(), p.m_index1);
            if (a && b) contacts.touch(a->party, b->party);
            // One close enough point settles the manifold, so it reports at most one pair.
            break;
        }
    }
    for (auto [a, b] : touches_) contacts.touch(a->party, b->party);
    // Otherwise these touches would be reported again after the next pass.
    touches_.clear();
}

}  // namespace qb
