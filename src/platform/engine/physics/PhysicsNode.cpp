/*
 * Turns a collider's or character capsule's dimensions into a Bullet shape, and tells where that
 * shape stands, which queries meet it and which node a Bullet object belongs to. remakeShape()
 * stores the scaled dimensions in `dims` and pose() takes its centre from there, so a pose is
 * right only once the shape has been made at the current scale.
 */
#include "platform/engine/physics/PhysicsNode.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/CharacterCapsule.h"
#include "platform/engine/physics/PhysicsBody.h"

namespace qb {

namespace {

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
            // Bullet wants the distance between the cap centres, not the full height: radius 0.5
            // and height 2 give 1. A height below two radii gives 0, which is a sphere.
            return std::make_unique<btCapsuleShape>(r, std::max(0.0f, s.height - 2 * r));
        }
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<btCollisionShape> PhysicsNode::remakeShape() {
    scale = party.object->lossyScale();
    dims = collider ? collider->shape(scale) : character->shape(scale);
    // Moved out first, as assigning over `shape` would destroy the old one at once.
    std::unique_ptr<btCollisionShape> old = std::move(shape);
    shape = makeShape(dims);
    return old;
}

btTransform PhysicsNode::pose() const {
    const SceneObject& o = *party.object;
    // The centre offset still turns with the object; only the capsule's own rotation is dropped.
    if (character) return poseOf(o.position() + o.rotation() * dims.center, Quat::identity());
    return poseOf(o.position() + o.rotation() * dims.center, o.rotation());
}

bool PhysicsNode::accepts(uint32_t layerMask, bool hitTriggers) const {
    int layer = party.object->layer();
    // The range is checked before the shift, which is undefined for a negative count or one of 32
    // and more. A layer outside 0 to 31 meets no query, whatever the mask.
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) && (hitTriggers || !party.trigger);
}

PhysicsNode* PhysicsNode::of(const btCollisionObject* o, int index) {
    if (PhysicsNode* n = owning(o)) return n;
    const PhysicsBody* b = PhysicsBody::of(o);
    return b ? b->shapeAt(index) : nullptr;
}

}  // namespace qb
