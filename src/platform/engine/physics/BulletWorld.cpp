#include "platform/engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/CharacterCapsule.h"
#include "platform/engine/physics/ClosedFormQueries.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace qb {

namespace {

// A manifold point this close counts as touching; farther ones are Bullet's look-ahead.
constexpr float kTouchDistance = 0.01f;

// Broadphase groups. Static and kinematic never pair; a trigger pairs with anything that moves.
enum Group : int { kStatic = 1, kStaticTrigger = 2, kDynamic = 4, kKinematic = 8, kMovingTrigger = 16 };
constexpr int kAllGroups = kStatic | kStaticTrigger | kDynamic | kKinematic | kMovingTrigger;

int maskOf(int group) {
    switch (group) {
        case kStatic:
            return kDynamic | kMovingTrigger;
        case kStaticTrigger:
            return kDynamic | kKinematic | kMovingTrigger;
        case kKinematic:
            return kDynamic | kStaticTrigger | kMovingTrigger;
        default:
            return kAllGroups;
    }
}

// What a Bullet collision object's user pointer holds.
enum Tag : int { kNodeTag = 1, kBodyTag = 2 };

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 h = s.halfExtents;
            return std::make_unique<btBoxShape>(
                btVector3(std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)));
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
        case ColliderShape::Kind::Capsule: {
            float r = std::max(s.radius, kMinExtent);
            return std::make_unique<btCapsuleShape>(r, std::max(0.0f, s.height - 2 * r));
        }
    }
    return nullptr;
}

float thinnest(const ColliderShape& s) {
    if (s.kind != ColliderShape::Kind::Box) return s.radius;
    return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
}

// Bullet's damping scales velocity by (1 - d)^dt each step; drag is meant as 1 / (1 + drag·dt).
float dampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    return 1 - std::pow(1 + drag * dt, -1 / dt);
}

bool samePose(const btTransform& a, const btTransform& b) {
    constexpr float kEps = 1e-5f;
    return (a.getOrigin() - b.getOrigin()).length2() < kEps * kEps &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1) < kEps;
}

btTransform shapePose(const SceneObject& o, const ColliderShape& s) {
    return poseOf(o.position() + o.rotation() * s.center, o.rotation());
}

std::pair<const PhysicsBody*, const SceneObject*> ownerOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyTag) {
        auto* b = static_cast<const PhysicsBody*>(o->getUserPointer());
        return {b, &b->rb->object()};
    }
    auto* n = static_cast<const PhysicsNode*>(o->getUserPointer());
    return {n->body, n->party.object};
}

}  // namespace

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&TriggerDispatcher::nearCallback);
}

void TriggerDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                     const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    PhysicsNode* na =
        a->getUserIndex() == kNodeTag ? static_cast<PhysicsNode*>(a->getUserPointer()) : nullptr;
    PhysicsNode* nb =
        b->getUserIndex() == kNodeTag ? static_cast<PhysicsNode*>(b->getUserPointer()) : nullptr;
    if (na && nb && nb->character) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    UprightCapsule cap;
    NearbyObject box;
    const bool closedForm = na && nb && na->character && nb->party.trigger &&
                            uprightCapsule(a->getCollisionShape(), cap) &&
                            (box = describeNearby(b)).kind == NearbyObject::Kind::Box;
    if (!closedForm) {
        defaultNearCallback(pair, d, info);
        return;
    }
    if (!d.needsCollision(a, b)) return;
    // Touching: in the box, or no farther from it than a manifold point would count.
    btVector3 out;
    if (capsuleBoxDepth(a->getWorldTransform().getOrigin(), cap, box, out) >= -kTouchDistance)
        static_cast<TriggerDispatcher&>(d).touches.emplace_back(na, nb);
}

bool BulletWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    auto [bodyA, objectA] = ownerOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    auto [bodyB, objectB] = ownerOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    return !(bodyA && bodyA == bodyB) && objectA != objectB;
}

BulletWorld::BulletWorld() {
    world.setGravity(toBt(PhysicsWorld::gravity()));
    // Static objects sleep and move only when their object does; updating the bounds of every box
    // each step would cost more than the rest of the step.
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // A moving proxy's tree leaf reaches ahead along its motion, by half its size: character
    // capsules move a little every step, and most moves then stay inside their leaf, neither
    // reinserting it nor searching the trees for new pairs.
    broadphase.setVelocityPrediction(0.5f);
    probe.setCollisionShape(&probeSphere);
}

BulletWorld::~BulletWorld() {
    // Scene teardown has taken every collider out already; this keeps Bullet's own teardown safe anyway.
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
        world.removeCollisionObject(world.getCollisionObjectArray()[i]);
}

PhysicsNode* BulletWorld::nodeOf(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kNodeTag) return static_cast<PhysicsNode*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyTag) return nullptr;
    auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
    if (index >= 0 && index < static_cast<int>(b->shapes.size())) return b->shapes[index];
    // A body of one shape has no compound, and Bullet reports no index for it.
    return b->shapes.size() == 1 ? b->shapes[0] : nullptr;
}

bool BulletWorld::accepts(const PhysicsNode& n, uint32_t layerMask, bool hitTriggers) {
    int layer = n.party.object->layer();
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) && (hitTriggers || !n.party.trigger);
}

bool BulletWorld::isBody(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyTag;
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
    n->object.reset();
    n->shape.reset();
    freeNodes_.push_back(n);
}

PhysicsBody* BulletWorld::bodyFor(const SceneObject& o) {
    for (const SceneObject* at = &o; at; at = at->parent())
        for (const auto& c : at->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->body_) return rb->body_;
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
    n->dims = c.shape(n->scale);
    n->shape = makeShape(n->dims);
    c.node_ = n;
    PhysicsBody* body = bodyFor(o);
    n->body = body;
    n->party.bodyObject = body ? &body->rb->object() : nullptr;
    if (body && !c.isTrigger()) {
        body->shapes.push_back(n);
        rebuild(*body);
        return;
    }
    if (body) body->riders.push_back(n);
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
    if (PhysicsBody* b = n->body) {
        std::erase(b->riders, n);
        if (std::erase(b->shapes, n)) rebuild(*b);
    }
    releaseNode(n);
}

void BulletWorld::addStandalone(PhysicsNode& n, std::unique_ptr<btCollisionObject> object, int group,
                                int flags) {
    object->setCollisionShape(n.shape.get());
    object->setCollisionFlags(object->getCollisionFlags() | flags);
    object->setUserPointer(&n);
    object->setUserIndex(kNodeTag);
    btTransform t = nodePose(n);
    object->setWorldTransform(t);
    object->setInterpolationWorldTransform(t);
    if (auto* rigid = btRigidBody::upcast(object.get()))
        world.addRigidBody(rigid, group, maskOf(group));
    else
        world.addCollisionObject(object.get(), group, maskOf(group));
    // Bounds with the contact margin every later placement gives them, as pairs are found by.
    world.updateSingleAabb(object.get());
    // Statics sleep: the step leaves their bounds alone, and they never wake anything by themselves.
    object->forceActivationState(isStill(*object) ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    n.object = std::move(object);
    n.slot = standalone_.size();
    standalone_.push_back(&n);
    if (isStill(*n.object)) {
        ++stillVersion_;
        wakeAround(*n.object);
    }
}

void BulletWorld::removeStandalone(PhysicsNode& n) {
    if (isStill(*n.object)) {
        ++stillVersion_;
        wakeAround(*n.object);
    }
    world.removeCollisionObject(n.object.get());
    PhysicsNode* last = standalone_.back();
    standalone_[n.slot] = last;
    last->slot = n.slot;
    standalone_.pop_back();
}

btTransform BulletWorld::nodePose(const PhysicsNode& n) const {
    const SceneObject& o = *n.party.object;
    // The character capsule stays upright whichever way its object faces.
    if (n.character) return poseOf(o.position() + o.rotation() * n.dims.center, Quat::identity());
    return shapePose(o, n.dims);
}

void BulletWorld::placeNode(PhysicsNode& n, bool teleport) {
    btCollisionObject& o = *n.object;
    bool still = isStill(o);
    if (still) {
        ++stillVersion_;
        wakeAround(o);
    }
    btTransform t = nodePose(n);
    o.setWorldTransform(t);
    if (teleport) o.setInterpolationWorldTransform(t);
    world.updateSingleAabb(&o);
    if (still) wakeAround(o);
}

bool BulletWorld::isStill(const btCollisionObject& o) {
    return o.getBroadphaseHandle()->m_collisionFilterGroup & (kStatic | kStaticTrigger);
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
    broadphase.aabbTest(lo, hi, waker);
}

void BulletWorld::reshape(PhysicsNode& n) {
    n.scale = n.party.object->lossyScale();
    n.dims = n.collider ? n.collider->shape(n.scale) : n.character->shape(n.scale);
    // The old shape stays alive until nothing refers to it.
    std::unique_ptr<btCollisionShape> old = std::move(n.shape);
    n.shape = makeShape(n.dims);
    if (!n.object) {
        rebuild(*n.body);
        return;
    }
    n.object->setCollisionShape(n.shape.get());
    // Collision algorithms cached per pair know the old shape; the next step makes new ones.
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(n.object->getBroadphaseHandle(), &dispatcher);
    placeNode(n, false);
}

void BulletWorld::addBody(Rigidbody& rb) {
    if (rb.body_) return;
    auto owned = std::make_unique<PhysicsBody>();
    PhysicsBody& b = *owned;
    b.rb = &rb;
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyTag);
    // Bullet's defaults would put a body to sleep at walking pace.
    b.body->setSleepingThresholds(0.1f, 0.1f);
    b.body->setWorldTransform(poseOf(rb.object()));
    bodies_.push_back(std::move(owned));
    rb.body_ = &b;
    rb.changes_ = 0;
    applyFlags(b);
    // Colliders already in the world on this object or below now move with this body, unless a
    // nearer body has them.
    collidersScratch_.clear();
    rb.object().getComponentsInChildren(collidersScratch_);
    for (Collider* c : collidersScratch_)
        if (c->node_ && c->node_->body != &b && bodyFor(c->object()) == &b) {
            detach(*c);
            attach(*c);
        }
    rebuild(b);
}

void BulletWorld::removeBody(Rigidbody& rb) {
    PhysicsBody* b = rb.body_;
    if (!b) return;
    rb.body_ = nullptr;
    world.removeRigidBody(b->body.get());
    // Its colliders stay in the world: static now, or with a body further up.
    collidersScratch_.clear();
    for (PhysicsNode* n : b->shapes) collidersScratch_.push_back(n->collider);
    for (PhysicsNode* n : b->riders) collidersScratch_.push_back(n->collider);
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
    n->dims = c.shape(n->scale);
    n->shape = makeShape(n->dims);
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

void BulletWorld::rebuild(PhysicsBody& b) {
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const SceneObject& o = b.rb->object();
    btTransform objectInv = poseOf(o).inverse();
    float volume = 0;
    b.thinnest = 0;
    for (PhysicsNode* n : b.shapes) {
        const SceneObject& co = *n->party.object;
        n->version = co.transformVersion();
        if (co.lossyScale() != n->scale) {
            n->scale = co.lossyScale();
            n->dims = n->collider->shape(n->scale);
            n->shape = makeShape(n->dims);
        }
        n->local = &co == &o ? poseOf(n->dims.center, Quat::identity()) : objectInv * shapePose(co, n->dims);
        if (b.shapes.size() > 1) compound.addChildShape(n->local, n->shape.get());
        volume += n->dims.volume();
        float t = std::max(thinnest(n->dims), kMinExtent);
        b.thinnest = b.thinnest == 0 ? t : std::min(b.thinnest, t);
    }
    btCollisionShape* shape = b.compound.get();
    if (b.shapes.empty()) {
        // Nothing to collide with; it still falls and turns, as a unit ball would.
        b.principal.setIdentity();
        b.unitInertia = btVector3(0.4f, 0.4f, 0.4f);
    } else if (b.shapes.size() == 1) {
        // One shape is the body's shape itself, in its own frame (whose axes are its principal
        // ones): Bullet's compound algorithms cost several times a plain shape's.
        shape = b.shapes[0]->shape.get();
        b.principal = b.shapes[0]->local;
        shape->calculateLocalInertia(1, b.unitInertia);
    } else {
        massesScratch_.clear();
        for (PhysicsNode* n : b.shapes)
            massesScratch_.push_back(volume > 0 ? n->dims.volume() / volume : 1.0f / b.shapes.size());
        compound.calculatePrincipalAxisTransform(massesScratch_.data(), b.principal, b.unitInertia);
        btTransform inv = b.principal.inverse();
        for (size_t i = 0; i < b.shapes.size(); ++i)
            compound.updateChildTransform(static_cast<int>(i), inv * b.shapes[i]->local, false);
        compound.recalculateLocalAabb();
    }
    if (b.body->getCollisionShape() != shape) {
        b.body->setCollisionShape(shape);
        // Collision algorithms are chosen per pair by shape type.
        if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    }
    applyMass(b);
    teleport(b);
}

void BulletWorld::applyMass(PhysicsBody& b) {
    const Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (rb.isKinematic_) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        float m = std::max(rb.mass_, 1e-6f);
        body.setMassProps(m, b.unitInertia * m);
        // Fast enough to cross its own thickness in a step: Bullet sweeps it instead.
        body.setCcdMotionThreshold(b.thinnest);
        body.setCcdSweptSphereRadius(b.thinnest * 0.8f);
    }
    body.updateInertiaTensor();
}

void BulletWorld::applyFlags(PhysicsBody& b) {
    const Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    bool kinematic = rb.isKinematic_;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    applyMass(b);
    int group = kinematic ? kKinematic : kDynamic;
    if (group != b.group) {
        // A new group needs a new broadphase proxy; Bullet also sorts bodies into lists on adding.
        if (b.group) world.removeRigidBody(&body);
        world.addRigidBody(&body, group, maskOf(group));
        b.group = group;
    }
    bool gravity = rb.useGravity_ && !kinematic;
    body.setFlags(gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                          : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(gravity ? toBt(PhysicsWorld::gravity()) : btVector3(0, 0, 0));
    body.setAngularFactor(rb.freezeRotation_ ? 0 : 1);
    // Gyroscopic forces turn a spinning body; one that cannot turn only pays for them.
    int gyro = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body.setFlags(rb.freezeRotation_ ? body.getFlags() & ~gyro : body.getFlags() | gyro);
    if (rb.freezeRotation_) body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
}

void BulletWorld::teleport(PhysicsBody& b) {
    const SceneObject& o = b.rb->object();
    btTransform t = poseOf(o) * b.principal;
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    world.updateSingleAabb(b.body.get());
    b.body->activate(true);
    b.version = o.transformVersion();
}

void BulletWorld::syncBody(PhysicsBody& b) {
    const SceneObject& o = b.rb->object();
    bool moved = o.transformVersion() != b.version;
    bool reshaped = false;
    for (PhysicsNode* n : b.shapes) {
        const SceneObject& co = *n->party.object;
        if (&co == &o) {
            reshaped = reshaped || (moved && co.lossyScale() != n->scale);
            continue;
        }
        // Shapes on child objects follow them; the body's own write-back changes no relative pose.
        if (co.transformVersion() == n->version) continue;
        n->version = co.transformVersion();
        btTransform local = poseOf(o).inverse() * shapePose(co, n->dims);
        reshaped = reshaped || co.lossyScale() != n->scale || !samePose(local, n->local);
    }
    if (reshaped)
        rebuild(b);
    else if (moved)
        teleport(b);
}

void BulletWorld::pushRequests(PhysicsBody& b, float dt) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (rb.changes_) {
        if (rb.changes_ & Rigidbody::kFlagsChanged)
            applyFlags(b);
        else if (rb.changes_ & Rigidbody::kMassChanged)
            applyMass(b);
        if (rb.changes_ & Rigidbody::kDragChanged) b.dampingDt = 0;
        rb.changes_ = 0;
    }
    if (b.dampingDt != dt) {
        body.setDamping(dampingFor(rb.drag_, dt), dampingFor(rb.angularDrag_, dt));
        b.dampingDt = dt;
    }
    const SceneObject& o = rb.object();
    if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
        Vec3 p = rb.hasMovePosition_ ? rb.movePosition_ : o.position();
        Quat q = rb.hasMoveRotation_ ? rb.moveRotation_ : o.rotation();
        btTransform t = poseOf(p, q) * b.principal;
        body.setWorldTransform(t);
        world.updateSingleAabb(&body);
        // A kinematic body travels there over the step (Bullet derives its velocity); a dynamic one is put.
        if (rb.isKinematic_)
            b.moved = true;
        else
            body.setInterpolationWorldTransform(t);
        body.activate(true);
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }
    bool pushed = rb.velocitySet_ || rb.angularVelocitySet_ || rb.force_ != Vec3::zero() ||
                  rb.impulse_ != Vec3::zero() || rb.torque_ != Vec3::zero() ||
                  rb.angularImpulse_ != Vec3::zero() || rb.angularVelocityGain_ != Vec3::zero();
    // Kinematic bodies take no forces: what was asked of them is dropped.
    if (pushed && !rb.isKinematic_) {
        // A frozen rotation has an angular factor of 0, which keeps every angular request out.
        btVector3 angularFactor = body.getAngularFactor();
        if (rb.velocitySet_) body.setLinearVelocity(toBt(rb.velocity_));
        if (rb.angularVelocitySet_) body.setAngularVelocity(toBt(rb.angularVelocity_) * angularFactor);
        body.applyCentralForce(toBt(rb.force_));
        body.applyCentralImpulse(toBt(rb.impulse_));
        body.applyTorque(toBt(rb.torque_));
        body.applyTorqueImpulse(toBt(rb.angularImpulse_));
        body.setAngularVelocity(body.getAngularVelocity() + toBt(rb.angularVelocityGain_) * angularFactor);
        body.activate(true);
    }
    rb.velocitySet_ = rb.angularVelocitySet_ = false;
    rb.force_ = rb.impulse_ = rb.torque_ = rb.angularImpulse_ = rb.angularVelocityGain_ = Vec3::zero();
}

void BulletWorld::writeBack(PhysicsBody& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    rb.velocity_ = toQb(body.getLinearVelocity());
    rb.angularVelocity_ = toQb(body.getAngularVelocity());
    bool follows = rb.isKinematic_ ? b.moved : body.isActive();
    b.moved = false;
    if (!follows) return;
    SceneObject& o = rb.object();
    btTransform t = body.getWorldTransform() * b.principal.inverse();
    o.setPositionAndRotation(toQb(t.getOrigin()), toQb(t.getRotation()));
    b.version = o.transformVersion();
}

void BulletWorld::gatherContacts() {
    contacts_.beginStep();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kTouchDistance) continue;
            PhysicsNode* a = nodeOf(m->getBody0(), p.m_index0);
            PhysicsNode* b = nodeOf(m->getBody1(), p.m_index1);
            if (a && b) contacts_.touch(a->party, b->party);
            break;
        }
    }
    for (auto [a, b] : dispatcher.touches) contacts_.touch(a->party, b->party);
    contacts_.endStep();
}

void BulletWorld::syncTransforms() {
    for (PhysicsNode* n : standalone_) {
        const SceneObject& o = *n->party.object;
        uint64_t v = o.transformVersion();
        if (v == n->version) continue;
        n->version = v;
        if (o.lossyScale() != n->scale) reshape(*n);
        placeNode(*n, true);
    }
    for (auto& b : bodies_) syncBody(*b);
}

void BulletWorld::step(float dt) {
    syncTransforms();
    for (auto& b : bodies_) pushRequests(*b, dt);
    dispatcher.touches.clear();
    world.stepSimulation(dt, 0, dt);
    for (auto& b : bodies_) writeBack(*b);
    gatherContacts();
}

}  // namespace qb
