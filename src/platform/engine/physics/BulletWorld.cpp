#include "platform/engine/physics/BulletWorld.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/CharacterCapsule.h"
#include "platform/engine/physics/CollisionTags.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/PhysicsNode.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace qb {

namespace {

std::pair<const PhysicsBody*, const SceneObject*> ownerOf(const btCollisionObject* o) {
    if (const PhysicsBody* b = PhysicsBody::of(o)) return {b, &b->object()};
    auto* n = static_cast<const PhysicsNode*>(o->getUserPointer());
    return {n->body, n->party.object};
}

}  // namespace

bool BulletWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    auto [bodyA, objectA] = ownerOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    auto [bodyB, objectB] = ownerOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    return !(bodyA && bodyA == bodyB) && objectA != objectB;
}

BulletWorld::BulletWorld() {
    world_.setGravity(toBt(PhysicsWorld::gravity()));
    // Static objects sleep and move only when their object does; updating the bounds of every box
    // each step would cost more than the rest of the step.
    world_.setForceUpdateAllAabbs(false);
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // A moving body's tree leaf reaches ahead along its motion by its size (a character capsule's
    // farther, see Broadphase::moveCharacter): most moves then stay inside their leaf, neither
    // reinserting it nor searching the trees for new pairs.
    broadphase_.setVelocityPrediction(2.0f);
}

BulletWorld::~BulletWorld() {
    // Scene teardown has taken every collider out already; this keeps Bullet's own teardown safe anyway.
    for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
        world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
}

PhysicsNode* BulletWorld::newNode(SceneObject& o) {
    PhysicsNode* n;
    if (freeNodes_.empty()) {
        nodePool_.push_back(std::make_unique<PhysicsNode>());
        n = nodePool_.back().get();
    } else {
        n = freeNodes_.back();
        freeNodes_.pop_back();
    }
    n->party = ContactParty{nextId_++, &o, nullptr, false};
    n->scale = o.lossyScale();
    n->version = o.transformVersion();
    return n;
}

void BulletWorld::releaseNode(PhysicsNode* n) {
    contacts_.forget(n->party);
    n->party.id = 0;
    n->collider = nullptr;
    n->character = nullptr;
    n->body = nullptr;
    n->clearAsOf = 0;
    n->object.reset();
    n->shape.reset();
    freeNodes_.push_back(n);
}

PhysicsBody* BulletWorld::bodyFor(const SceneObject& o) {
    for (const SceneObject* at = &o; at; at = at->parent())
        for (const auto& c : at->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                if (PhysicsBody* b = PhysicsBody::of(*rb)) return b;
    return nullptr;
}

void BulletWorld::addCollider(Collider& c) {
    if (!c.node_) attach(c);
}

void BulletWorld::removeCollider(Collider& c) {
    if (c.node_) detach(c);
}

void BulletWorld::attach(Collider& c) {
    SceneObject& o = c.object();
    PhysicsNode* n = newNode(o);
    n->collider = &c;
    n->party.trigger = c.isTrigger();
    n->remakeShape();
    c.node_ = n;
    PhysicsBody* body = bodyFor(o);
    n->body = body;
    n->party.bodyObject = body ? &body->object() : nullptr;
    if (body && !c.isTrigger()) {
        body->addShape(*n);
        return;
    }
    if (body) body->addRider(*n);
    int group = c.isTrigger() ? (body ? kMovingTrigger : kStaticTrigger) : kStatic;
    int flags = group == kMovingTrigger ? btCollisionObject::CF_KINEMATIC_OBJECT
                                        : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    addStandalone(*n, std::make_unique<btCollisionObject>(), group, flags);
}

void BulletWorld::detach(Collider& c) {
    PhysicsNode* n = c.node_;
    c.node_ = nullptr;
    if (n->object) removeStandalone(*n);
    if (PhysicsBody* b = n->body) b->remove(*n);
    releaseNode(n);
}

void BulletWorld::addStandalone(PhysicsNode& n, std::unique_ptr<btCollisionObject> object, int group,
                                int flags) {
    object->setCollisionShape(n.shape.get());
    object->setCollisionFlags(object->getCollisionFlags() | flags);
    object->setUserPointer(&n);
    object->setUserIndex(kNodeTag);
    btTransform t = n.pose();
    object->setWorldTransform(t);
    object->setInterpolationWorldTransform(t);
    if (auto* rigid = btRigidBody::upcast(object.get()))
        world_.addRigidBody(rigid, group, maskOf(group));
    else
        world_.addCollisionObject(object.get(), group, maskOf(group));
    // Bounds with the contact margin every later placement gives them, as pairs are found by.
    world_.updateSingleAabb(object.get());
    // Statics sleep: the step leaves their bounds alone, and they never wake anything by themselves.
    object->forceActivationState(isStill(*object) ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    n.object = std::move(object);
    std::vector<PhysicsNode*>& list = listOf(n);
    n.slot = list.size();
    list.push_back(&n);
    if (isStill(*n.object)) {
        n.party.object->countStillColliders(1);
        ++stillVersion_;
        wakeAround(*n.object);
    }
}

std::vector<PhysicsNode*>& BulletWorld::listOf(const PhysicsNode& n) {
    return isStill(*n.object) ? stillNodes_ : movingNodes_;
}

void BulletWorld::removeStandalone(PhysicsNode& n) {
    if (isStill(*n.object)) {
        n.party.object->countStillColliders(-1);
        ++stillVersion_;
        wakeAround(*n.object);
    }
    std::vector<PhysicsNode*>& list = listOf(n);
    world_.removeCollisionObject(n.object.get());
    PhysicsNode* last = list.back();
    list[n.slot] = last;
    last->slot = n.slot;
    list.pop_back();
}

void BulletWorld::placeNode(PhysicsNode& n, bool teleport) {
    btCollisionObject& o = *n.object;
    bool still = isStill(o);
    if (still) {
        ++stillVersion_;
        wakeAround(o);
    }
    btTransform t = n.pose();
    o.setWorldTransform(t);
    if (teleport) o.setInterpolationWorldTransform(t);
    world_.updateSingleAabb(&o);
    if (still) wakeAround(o);
}

void BulletWorld::wakeAround(const btCollisionObject& o) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            auto* other = static_cast<btCollisionObject*>(p->m_clientObject);
            if (!other->isStaticOrKinematicObject()) other->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    broadphase_.aabbTest(lo, hi, waker);
}

void BulletWorld::reshape(PhysicsNode& n) {
    // The old shape stays alive until nothing refers to it.
    std::unique_ptr<btCollisionShape> old = n.remakeShape();
    if (!n.object) {
        n.body->rebuild();
        return;
    }
    n.object->setCollisionShape(n.shape.get());
    // Collision algorithms cached per pair know the old shape; the next step makes new ones.
    broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(n.object->getBroadphaseHandle(), &dispatcher_);
    placeNode(n, false);
}

void BulletWorld::addBody(Rigidbody& rb) {
    if (PhysicsBody::of(rb)) return;
    bodies_.push_back(std::make_unique<PhysicsBody>(rb, world_));
    PhysicsBody& b = *bodies_.back();
    // Colliders already in the world on this object or below now move with this body, unless a
    // nearer body has them.
    collidersScratch_.clear();
    rb.object().getComponentsInChildren(collidersScratch_);
    for (Collider* c : collidersScratch_)
        if (c->node_ && c->node_->body != &b && bodyFor(c->object()) == &b) {
            detach(*c);
            attach(*c);
        }
    b.rebuild();
}

void BulletWorld::removeBody(Rigidbody& rb) {
    PhysicsBody* b = PhysicsBody::of(rb);
    if (!b) return;
    // Its colliders stay in the world: static now, or with a body further up.
    collidersScratch_.clear();
    b->leaveWorld(collidersScratch_);
    for (Collider* c : collidersScratch_) {
        PhysicsNode* n = c->node_;
        if (n->object) removeStandalone(*n);
        c->node_ = nullptr;
        releaseNode(n);
    }
    std::erase_if(bodies_, [&](const auto& p) { return p.get() == b; });
    for (Collider* c : collidersScratch_) attach(*c);
}

void BulletWorld::addCharacter(CharacterCapsule& c) {
    if (c.node_) return;
    PhysicsNode* n = newNode(c.object());
    n->character = &c;
    n->remakeShape();
    // Room for the still colliders around it in all but the most crowded places, so that moving
    // about allocates nothing.
    n->stillNear.reserve(32);
    c.node_ = n;
    // A kinematic body rather than a bare collision object: Bullet turns its moves into a velocity,
    // which contacts with dynamic bodies take into account.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, n->shape.get());
    addStandalone(*n, std::make_unique<btRigidBody>(info), kKinematic,
                  btCollisionObject::CF_KINEMATIC_OBJECT);
}

void BulletWorld::removeCharacter(CharacterCapsule& c) {
    PhysicsNode* n = c.node_;
    if (!n) return;
    c.node_ = nullptr;
    removeStandalone(*n);
    releaseNode(n);
}

void BulletWorld::follow(PhysicsNode& n) {
    uint64_t v = n.party.object->transformVersion();
    if (v != n.version) catchUp(n, v);
}

void BulletWorld::catchUp(PhysicsNode& n, uint64_t version) {
    n.version = version;
    if (n.party.object->lossyScale() != n.scale) reshape(n);
    placeNode(n, true);
}

void BulletWorld::syncTransforms(bool stillMoved) {
    if (stillMoved)
        for (PhysicsNode* n : stillNodes_) follow(*n);
    for (PhysicsNode* n : movingNodes_) follow(*n);
    for (auto& b : bodies_) b->sync();
}

void BulletWorld::step(float dt, bool stillMoved) {
    syncTransforms(stillMoved);
    for (auto& b : bodies_) b->pushRequests(dt);
    world_.stepSimulation(dt, 0, dt);
    for (auto& b : bodies_) b->writeBack();
    contacts_.beginStep();
    dispatcher_.reportTouches(contacts_);
    contacts_.endStep();
}

}  // namespace qb
