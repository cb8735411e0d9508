#pragma once
// A rigid body: moves its object (and the colliders on it and its children) under gravity, forces
// and contacts. Kinematic bodies follow their object, or movePosition/moveRotation, and push
// dynamic bodies without being pushed.
//
// Requests (forces, velocities, moves) wait for the next physics step; velocity() reads what the
// last step left. Setting the object's transform teleports the body and keeps its velocity. The
// centre of mass and inertia come from the colliders' volumes, so a body needs at least one solid
// collider to collide. Velocities are world units per second, angular ones radians per second.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class PhysicsBody;

enum class ForceMode {
    Force,           // newtons, spread over the step; mass matters
    Acceleration,    // units/s², spread over the step; mass does not matter
    Impulse,         // newton-seconds, at once; mass matters
    VelocityChange,  // units/s, at once; mass does not matter
};

class Rigidbody : public Component {
public:
    static void describe(TypeInfo<Rigidbody>& t);

    float mass() const { return mass_; }
    void setMass(float kg);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    // Drag slows the body by 1 / (1 + drag·dt) per step.
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);

    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vec3 w);

    // World axes.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // The object's own axes, as it is turned now.
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Where the next step takes the body: kinematic bodies travel there (pushing what they meet),
    // dynamic ones are put there.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsBody;
    // Which settings changed since the world last read them.
    enum Change : uint8_t { kMassChanged = 1, kFlagsChanged = 2, kDragChanged = 4 };
    void changed(uint8_t what) { changes_ |= what; }

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;

    // State the last step left, and requests for the next one.
    Vec3 velocity_;
    Vec3 angularVelocity_;
    bool velocitySet_ = false;
    bool angularVelocitySet_ = false;
    Vec3 force_;                // N
    Vec3 impulse_;              // N·s
    Vec3 torque_;               // N·m
    Vec3 angularImpulse_;       // N·m·s
    Vec3 angularVelocityGain_;  // rad/s, inertia left out
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec3 movePosition_;
    Quat moveRotation_;
    uint8_t changes_ = 0;
    PhysicsBody* body_ = nullptr;
};

}  // namespace qb
