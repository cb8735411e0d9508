#pragma once
// Physics internals: with the other headers here that include Bullet, only physics .cpp files
// include it; the rest of the game sees PhysicsWorld.
//
// Every collider and character capsule in the world is a PhysicsNode. A static collider, a trigger
// or a character capsule has a Bullet collision object of its own; a solid collider that moves with
// a Rigidbody is one shape of that body's compound. Nodes are pooled and never freed while the world
// lives, so an event still pending in a callback can always check its party's id.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/CollisionTags.h"
#include "platform/engine/physics/ContactTracker.h"
#include "platform/engine/physics/StillColliderCache.h"

namespace qb {

class CharacterCapsule;
class PhysicsBody;

// Shapes stay this thick at least, so a flat box or a zero radius still makes a valid shape.
constexpr float kMinExtent = 0.001f;

struct PhysicsNode {
    ContactParty party;
    Collider* collider = nullptr;
    CharacterCapsule* character = nullptr;
    // The body it moves with: as one of its compound's shapes, or as a trigger riding along.
    PhysicsBody* body = nullptr;
    ColliderShape dims;
    Vec3 scale;  // the lossy scale `dims` were made for
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // none for a shape of a body's compound
    size_t slot = 0;                            // index in BulletWorld's standalone list
    uint64_t version = 0;                       // transform version last followed
    // Character capsule: the still colliders around it.
    StillColliderCache stillNear;
    // Character capsule: the broadphase's intrusions() when its last move left it inside nothing
    // static or kinematic (0: not known to be so). Until that count changes, it still is: its own
    // sweeps and every other capsule's stop short of what they meet.
    uint64_t clearAsOf = 0;

    // Makes its shape again from its collider or capsule, at its object's lossy scale now. Returns
    // the old shape, for the caller to keep while anything still refers to it.
    std::unique_ptr<btCollisionShape> remakeShape();
    // Where its shape is in the world. A character capsule stays upright whichever way its object faces.
    btTransform pose() const;
    // Whether a query with this layer mask meets it.
    bool accepts(uint32_t layerMask, bool hitTriggers) const;

    // The node behind a collision object; `index` picks a body's compound shape.
    static PhysicsNode* of(const btCollisionObject* o, int index);
    // The node whose own collision object it is, if any.
    static PhysicsNode* owning(const btCollisionObject* o) {
        return o->getUserIndex() == kNodeTag ? static_cast<PhysicsNode*>(o->getUserPointer()) : nullptr;
    }
};

}  // namespace qb
