/*
 * Keeps a Bullet rigid body and a Rigidbody's object in agreement. Bullet wants the body's frame
 * at its centre of mass, so principal_ stands between the two: poses go in as the object's pose
 * times principal_ and come out through its inverse. sync() takes in transforms and scales changed
 * from outside, pushRequests() hands over settings, moves and forces for the step, and writeBack()
 * returns the simulated velocities and pose. Stored transform versions keep the body's own writes
 * from being taken for outside moves.
 */
#include "platform/engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/CollisionTags.h"
#include "platform/engine/physics/PhysicsNode.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace qb {

namespace {

// A half extent, like the radius: a box with half extents 1, 0.2 and 3 gives 0.2.
float thinnest(const ColliderShape& s) {
    if (s.kind != ColliderShape::Kind::Box) return s.radius;
    return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
}

// Bullet's damping scales velocity by (1 - d)^dt each step; drag is meant as 1 / (1 + drag·dt).
float dampingFor(float drag, float dt) {
    // Solves (1 - d)^dt = 1 / (1 + drag·dt) for d. Drag 1 with dt 0.5 gives d = 1 - 1.5^-2, about
    // 0.556, and 0.444^0.5 is the wanted 1 / 1.5.
    if (drag <= 0 || dt <= 0) return 0;
    return 1 - std::pow(1 + drag * dt, -1 / dt);
}

bool samePose(const btTransform& a, const btTransform& b) {
    constexpr float kEps = 1e-5f;
    // A quaternion and its negative are the same rotation, hence the inner fabs. The tolerance
    // keeps rounding in the relative pose from causing a rebuild.
    return (a.getOrigin() - b.getOrigin()).length2() < kEps * kEps &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1) < kEps;
}

}  // namespace

PhysicsBody::PhysicsBody(Rigidbody& rb, StepWorld& world)
    : rb_(rb), world_(world), compound_(std::make_unique<btCompoundShape>()) {
    // Mass and inertia are provisional; applyFlags and rebuild put the real ones in.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound_.get(), btVector3(1, 1, 1));
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setUserIndex(kBodyTag);
    // Bullet's defaults would put a body to sleep at walking pace.
    body_->setSleepingThresholds(0.1f, 0.1f);
    body_->setWorldTransform(poseOf(rb.object()));
    rb.body_ = this;
    // applyFlags reads the current settings themselves, so earlier change marks have nothing to
    // add.
    rb.changes_ = 0;
    applyFlags();
}

PhysicsBody* PhysicsBody::of(const btCollisionObject* o) {
    // The tag is checked before the cast because other objects keep a different type behind the
    // same pointer.
    return o->getUserIndex() == kBodyTag ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

PhysicsBody* PhysicsBody::of(const Rigidbody& rb) {
    return rb.body_;
}

SceneObject& PhysicsBody::object() const {
    return rb_.object();
}

PhysicsNode* PhysicsBody::shapeAt(int index) const {
    if (index >= 0 && index < static_cast<int>(shapes_.size())) return shapes_[index];
    // A body with one shape uses it without a compound, so an index out of range still means that
    // shape. With several shapes it means none.
    return shapes_.size() == 1 ? shapes_[0] : nullptr;
}

void PhysicsBody::addShape(PhysicsNode& n) {
    shapes_.push_back(&n);
    rebuild();
}

void PhysicsBody::addRider(PhysicsNode& n) {
    riders_.push_back(&n);
}

void PhysicsBody::remove(PhysicsNode& n) {
    std::erase(riders_, &n);
    // Riders are not part of the body's shape, so losing one needs no rebuild.
    if (std::erase(shapes_, &n)) rebuild();
}

// Hands the colliders of both shapes and riders back to the caller and unhooks the Rigidbody, so
// of() gives null for it from here on.
void PhysicsBody::leaveWorld(std::vector<Collider*>& out) {
    rb_.body_ = nullptr;
    world_.removeRigidBody(body_.get());
    for (PhysicsNode* n : shapes_) out.push_back(n->collider);
    for (PhysicsNode* n : riders_) out.push_back(n->collider);
}

void PhysicsBody::rebuild() {
    btCompoundShape& compound = *compound_;
    // Emptied from the end, as Bullet fills a removed child's slot with the last one.
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const SceneObject& o = rb_.object();
    btTransform objectInv = poseOf(o).inverse();
    float volume = 0;
    thinnest_ = 0;
    locals_.resize(shapes_.size());
    for (size_t i = 0; i < shapes_.size(); ++i) {
        PhysicsNode* n = shapes_[i];
        const SceneObject& co = *n->party.object;
        // Noted here so that sync() reacts only to later changes.
        n->version = co.transformVersion();
        if (co.lossyScale() != n->scale) n->remakeShape();
        // On the body's own object the offset is just the collider's centre; a child's pose has to
        // be brought into the object's frame.
        locals_[i] = &co == &o ? poseOf(n->dims.center, Quat::identity()) : objectInv * n->pose();
        if (shapes_.size() > 1) compound.addChildShape(locals_[i], n->shape.get());
        volume += n->dims.volume();
        float t = std::max(thinnest(n->dims), kMinExtent);
        // Zero means no shape has been measured yet.
        thinnest_ = thinnest_ == 0 ? t : std::min(thinnest_, t);
    }
    btCollisionShape* shape = compound_.get();
    if (shapes_.empty()) {
        // Nothing to collide with; it still falls and turns, as a unit ball would.
        principal_.setIdentity();
        // Two fifths of mass times radius squared, with both at 1.
        unitInertia_ = btVector3(0.4f, 0.4f, 0.4f);
    } else if (shapes_.size() == 1) {
        // One shape is the body's shape itself, in its own frame (whose axes are its principal
        // ones): Bullet's compound algorithms cost several times a plain shape's.
        shape = shapes_[0]->shape.get();
        principal_ = locals_[0];
        // Worked out for a mass of 1, so applyMass only has to multiply.
        shape->calculateLocalInertia(1, unitInertia_);
    } else {
        // Mass is shared by volume, as for one even density: volumes 1 and 3 get 0.25 and 0.75.
        // With no volume at all the shares are equal. They add up to 1, so the inertia is again
        // that of a unit mass.
        massesScratch_.clear();
        for (PhysicsNode* n : shapes_)
            massesScratch_.push_back(volume > 0 ? n->dims.volume() / volume : 1.0f / shapes_.size());
        compound.calculatePrincipalAxisTransform(massesScratch_.data(), principal_, unitInertia_);
        // Moves the children into the principal frame, so the compound's origin is the centre of
        // mass. The bounds are worked out once after the loop instead of per child.
        btTransform inv = principal_.inverse();
        for (size_t i = 0; i < shapes_.size(); ++i)
            compound.updateChildTransform(static_cast<int>(i), inv * locals_[i], false);
        compound.recalculateLocalAabb();
    }
    if (body_->getCollisionShape() != shape) {
        body_->setCollisionShape(shape);
        // Collision algorithms are chosen per pair by shape type.
        if (btBroadphaseProxy* proxy = body_->getBroadphaseHandle())
            world_.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy,
                                                                                   world_.getDispatcher());
    }
    // The inertia and principal_ may both have changed, so the body needs new mass properties and
    // a new transform even if its object never moved.
    applyMass();
    teleport();
}

void PhysicsBody::applyMass() {
    btRigidBody& body = *body_;
    if (rb_.isKinematic_) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        // Bullet reads a mass of 0 as a body that cannot move, so a dynamic one is kept just above
        // it.
        float m = std::max(rb_.mass_, 1e-6f);
        body.setMassProps(m, unitInertia_ * m);
        // Fast enough to cross its own thickness in a step: Bullet sweeps it instead.
        body.setCcdMotionThreshold(thinnest_);
        body.setCcdSweptSphereRadius(thinnest_ * 0.8f);
    }
    body.updateInertiaTensor();
}

void PhysicsBody::applyFlags() {
    const Rigidbody& rb = rb_;
    btRigidBody& body = *body_;
    bool kinematic = rb.isKinematic_;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    // Flags and mass are settled before the body is added below, because Bullet looks at them when
    // it joins.
    applyMass();
    int group = kinematic ? kKinematic : kDynamic;
    if (group != group_) {
        // A new group needs a new broadphase proxy; Bullet also sorts bodies into lists on adding.
        if (group_) world_.removeRigidBody(&body);
        world_.addRigidBody(&body, group, maskOf(group));
        group_ = group;
    }
    bool gravity = rb.useGravity_ && !kinematic;
    body.setFlags(gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                          : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Set after adding, since a body joining the world can be given the world's own gravity.
    body.setGravity(gravity ? toBt(PhysicsWorld::gravity()) : btVector3(0, 0, 0));
    body.setAngularFactor(rb.freezeRotation_ ? 0 : 1);
    // Gyroscopic forces turn a spinning body; one that cannot turn only pays for them.
    int gyro = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body.setFlags(rb.freezeRotation_ ? body.getFlags() & ~gyro : body.getFlags() | gyro);
    // A zero factor keeps new spin out but does not stop spin already there.
    if (rb.freezeRotation_) body.setAngularVelocity(btVector3(0, 0, 0));
    // Forced because a plain change of state cannot leave DISABLE_DEACTIVATION, which a body
    // turned from kinematic to dynamic must do.
    body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
}

void PhysicsBody::teleport() {
    const SceneObject& o = rb_.object();
    btTransform t = poseOf(o) * principal_;
    body_->setWorldTransform(t);
    // With both transforms equal, Bullet sees no travel between them and derives no velocity from
    // the jump.
    body_->setInterpolationWorldTransform(t);
    // Keeps the broadphase bounds right for queries made before the next step.
    world_.updateSingleAabb(body_.get());
    body_->activate(true);
    version_ = o.transformVersion();
}

void PhysicsBody::sync() {
    const SceneObject& o = rb_.object();
    bool moved = o.transformVersion() != version_;
    bool reshaped = false;
    for (size_t i = 0; i < shapes_.size(); ++i) {
        PhysicsNode* n = shapes_[i];
        const SceneObject& co = *n->party.object;
        if (&co == &o) {
            // A shape on the same object cannot shift relative to it, so only a change of scale
            // matters.
            reshaped = reshaped || (moved && co.lossyScale() != n->scale);
            continue;
        }
        // Shapes on child objects follow them; the body's own write-back changes no relative pose.
        if (co.transformVersion() == n->version) continue;
        // Noted even if the pose turns out the same, so one change is not examined again at the
        // next sync.
        n->version = co.transformVersion();
        btTransform local = poseOf(o).inverse() * n->pose();
        reshaped = reshaped || co.lossyScale() != n->scale || !samePose(local, locals_[i]);
    }
    // rebuild() ends with a teleport, so a body both moved and reshaped needs only this.
    if (reshaped)
        rebuild();
    else if (moved)
        teleport();
}

void PhysicsBody::pushRequests(float dt) {
    Rigidbody& rb = rb_;
    btRigidBody& body = *body_;
    if (rb.changes_) {
        if (rb.changes_ & Rigidbody::kFlagsChanged)
            applyFlags();
        else if (rb.changes_ & Rigidbody::kMassChanged)
            applyMass();
        // Makes the comparison below fail for a real step, so damping is worked out again;
        // otherwise that happens only when dt changes.
        if (rb.changes_ & Rigidbody::kDragChanged) dampingDt_ = 0;
        rb.changes_ = 0;
    }
    if (dampingDt_ != dt) {
        body.setDamping(dampingFor(rb.drag_, dt), dampingFor(rb.angularDrag_, dt));
        dampingDt_ = dt;
    }
    const SceneObject& o = rb.object();
    if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
        // The half that was not asked for comes from the object's current pose.
        Vec3 p = rb.hasMovePosition_ ? rb.movePosition_ : o.position();
        Quat q = rb.hasMoveRotation_ ? rb.moveRotation_ : o.rotation();
        btTransform t = poseOf(p, q) * principal_;
        body.setWorldTransform(t);
        world_.updateSingleAabb(&body);
        // A kinematic body travels there over the step (Bullet derives its velocity); a dynamic one is put.
        if (rb.isKinematic_)
            moved_ = true;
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
        // Set velocities go in before impulses, which add to them: velocity 2 and an impulse of 3
        // on mass 1 end at 5. Forces are only gathered here and act during the step.
        if (rb.velocitySet_) body.setLinearVelocity(toBt(rb.velocity_));
        if (rb.angularVelocitySet_) body.setAngularVelocity(toBt(rb.angularVelocity_) * angularFactor);
        body.applyCentralForce(toBt(rb.force_));
        body.applyCentralImpulse(toBt(rb.impulse_));
        body.applyTorque(toBt(rb.torque_));
        body.applyTorqueImpulse(toBt(rb.angularImpulse_));
        // Added straight to the velocity, so inertia plays no part in the gain.
        body.setAngularVelocity(body.getAngularVelocity() + toBt(rb.angularVelocityGain_) * angularFactor);
        body.activate(true);
    }
    // Cleared for kinematic bodies too, so dropped requests do not come back if the body turns
    // dynamic.
    rb.velocitySet_ = rb.angularVelocitySet_ = false;
    rb.force_ = rb.impulse_ = rb.torque_ = rb.angularImpulse_ = rb.angularVelocityGain_ = Vec3::zero();
}

void PhysicsBody::writeBack() {
    Rigidbody& rb = rb_;
    btRigidBody& body = *body_;
    rb.velocity_ = toQb(body.getLinearVelocity());
    rb.angularVelocity_ = toQb(body.getAngularVelocity());
    // A sleeping body or an unmoved kinematic one leaves its object's transform alone, and so its
    // version too. The velocities above are copied regardless.
    bool follows = rb.isKinematic_ ? moved_ : body.isActive();
    moved_ = false;
    if (!follows) return;
    SceneObject& o = rb.object();
    btTransform t = body.getWorldTransform() * principal_.inverse();
    o.setPositionAndRotation(toQb(t.getOrigin()), toQb(t.getRotation()));
    // Read after the write, so the next sync() does not take this for an outside move and teleport
    // the body.
    version_ = o.transformVersion();
}

}  // namespace qb
