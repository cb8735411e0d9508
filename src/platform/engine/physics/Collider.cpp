/*
 * Works out a collider's volume and passes its changes on to the physics world while it has a node
 * there.
 */
#include "platform/engine/physics/Collider.h"

#include "platform/engine/Scene.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace qb {

float ColliderShape::volume() const {
    switch (kind) {
        case Kind::Box:
            return 8 * halfExtents.x * halfExtents.y * halfExtents.z;
        case Kind::Sphere:
            return 4.0f / 3.0f * kPi * radius * radius * radius;
        case Kind::Capsule: {
            // A height below two radii leaves no cylinder, and the volume is the sphere's.
            float cylinder = std::max(0.0f, height - 2 * radius);
            return kPi * radius * radius * (cylinder + 4.0f / 3.0f * radius);
        }
    }
    return 0;
}

void Collider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void Collider::setTrigger(bool on) {
    // Rejoining would end the collider's pairs, so an unchanged value must not get that far.
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    // The flag is already set here, so addCollider meets the new value.
    if (node_) {
        PhysicsWorld& w = scene().physics();
        w.removeCollider(*this);
        w.addCollider(*this);
    }
}

void Collider::shapeChanged() {
    if (node_) scene().physics().reshapeCollider(*this);
}

void Collider::OnEnable() {
    scene().physics().addCollider(*this);
}
void Collider::OnDisable() {
    scene().physics().removeCollider(*this);
}

}  // namespace qb
