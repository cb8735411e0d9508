#pragma once
// Physics internals: a Rigidbody's Bullet body, kept in step with it. The solid colliders moving with
// it make its shape, their volumes its centre of mass and inertia; before each step it follows its
// object's and its shapes' moves and takes the Rigidbody's requests, after it writes its pose and
// velocities back. Only physics .cpp files include it.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/engine/physics/StepWorld.h"

namespace qb {

class Collider;
class Rigidbody;
class SceneObject;
struct PhysicsNode;

class PhysicsBody {
public:
    // Joins the world with no shapes yet; rebuild() once its colliders are added.
    PhysicsBody(Rigidbody& rb, StepWorld& world);
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // The body behind a collision object, if it is a body's.
    static PhysicsBody* of(const btCollisionObject* o);
    // The body of a Rigidbody in the world.
    static PhysicsBody* of(const Rigidbody& rb);
    SceneObject& object() const;
    // The shape a contact or hit names by compound index. A body of one shape has no compound, and
    // Bullet reports no index for it.
    PhysicsNode* shapeAt(int index) const;

    // A solid collider joins its shape; a trigger rides along.
    void addShape(PhysicsNode& n);
    void addRider(PhysicsNode& n);
    void remove(PhysicsNode& n);
    // Leaves the world, putting the colliders it had into `out`: shapes, then riders.
    void leaveWorld(std::vector<Collider*>& out);
    // Makes its shape, mass and inertia again from its shapes, and puts it at its object.
    void rebuild();

    // Before a step: follows its object and its shapes' objects if they moved, then takes the
    // Rigidbody's requests.
    void sync();
    void pushRequests(float dt);
    // After a step.
    void writeBack();

private:
    void applyMass();
    void applyFlags();
    void teleport();

    Rigidbody& rb_;
    StepWorld& world_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<PhysicsNode*> shapes_;  // in compound order
    std::vector<btTransform> locals_;   // each shape's pose in the object's frame
    std::vector<PhysicsNode*> riders_;  // triggers moving with it
    // The body's frame (centre of mass, principal axes) in its object's frame.
    btTransform principal_ = btTransform::getIdentity();
    btVector3 unitInertia_{1, 1, 1};  // inertia at a mass of 1
    float thinnest_ = 0;              // smallest half-size of its shapes
    uint64_t version_ = 0;
    int group_ = 0;
    float dampingDt_ = 0;  // the step its damping was worked out for
    bool moved_ = false;   // kinematic, by movePosition/moveRotation this step
    std::vector<btScalar> massesScratch_;
};

}  // namespace qb
