/*
 * Keeps a body's settings and the requests made of it until the physics takes them for a step;
 * nothing here touches Bullet directly. Settings are stored and announced through changed() with
 * the kind of change. Forces, torques and impulses add up over calls, while velocities and move
 * targets keep just the latest value. The body is in the physics world from OnEnable to OnDisable.
 */
#include "platform/engine/physics/Rigidbody.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace qb {

// Lists the settings alone; velocities and pending requests are state of the running game and stay
// out.
void Rigidbody::describe(TypeInfo<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass_);
    t.field("drag", &Rigidbody::drag_);
    t.field("angularDrag", &Rigidbody::angularDrag_);
    t.field("useGravity", &Rigidbody::useGravity_);
    t.field("isKinematic", &Rigidbody::isKinematic_);
    t.field("freezeRotation", &Rigidbody::freezeRotation_);
}

void Rigidbody::setMass(float kg) {
    mass_ = kg;
    changed(kMassChanged);
}
void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    changed(kFlagsChanged);
}
void Rigidbody::setKinematic(bool on) {
    isKinematic_ = on;
    changed(kFlagsChanged);
}
void Rigidbody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    changed(kFlagsChanged);
}
void Rigidbody::setDrag(float d) {
    drag_ = d;
    changed(kDragChanged);
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = d;
    changed(kDragChanged);
}

void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    // The flag marks the request, not the value, so setting a velocity of zero still counts and
    // can stop a body.
    velocitySet_ = true;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    angularVelocitySet_ = true;
}

// Four modes come down to two sums by multiplying with the mass where the mode ignores it. At mass
// 2, an acceleration of 3 adds a force of 6, and a velocity change of 3 adds an impulse of 6. The
// mass is read at the call, so changing it afterwards does not rescale what was added.
void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force_ += f;
            break;
        case ForceMode::Acceleration:
            force_ += f * mass_;
            break;
        case ForceMode::Impulse:
            impulse_ += f;
            break;
        case ForceMode::VelocityChange:
            impulse_ += f * mass_;
            break;
    }
}

// Unlike a force, a torque cannot be made independent of mass by multiplying with it, since
// turning depends on the inertia, which the body gets from its shapes. Those two modes therefore
// collect a gain in angular velocity instead.
void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            torque_ += t;
            break;
        case ForceMode::Acceleration:
            // An acceleration acts over one step: 10 with a step of 0.02 s gains 0.2.
            angularVelocityGain_ += t * time().fixedDeltaTime();
            break;
        case ForceMode::Impulse:
            angularImpulse_ += t;
            break;
        case ForceMode::VelocityChange:
            angularVelocityGain_ += t;
            break;
    }
}

void Rigidbody::addRelativeForce(Vec3 f, ForceMode mode) {
    // The rotation is applied now, so turning the object later in the same step does not turn the
    // force.
    addForce(object().rotation() * f, mode);
}
void Rigidbody::addRelativeTorque(Vec3 t, ForceMode mode) {
    addTorque(object().rotation() * t, mode);
}

void Rigidbody::movePosition(Vec3 p) {
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::moveRotation(Quat q) {
    // Made unit length here, so a quaternion that has drifted still stands for a pure rotation.
    moveRotation_ = q.normalized();
    hasMoveRotation_ = true;
}

void Rigidbody::OnEnable() {
    scene().physics().addBody(*this);
}
void Rigidbody::OnDisable() {
    scene().physics().removeBody(*this);
}

}  // namespace qb
