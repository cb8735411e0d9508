/*
 * Forwards the scene's physics calls to the Bullet world behind impl_, keeping Bullet types out of
 * the public header. Colliders, bodies and characters are registered there; ray casts and overlaps
 * go to its query object, and capsule moves to its character part by way of the capsule's node. A
 * capsule move has to gather its surroundings first, since its sweeps and overlap tests look only
 * at what was gathered, and then places the capsule.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/BulletWorld.h"
#include "platform/engine/physics/CharacterCapsule.h"
#include "platform/engine/physics/PhysicsNode.h"

namespace qb {

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<BulletWorld>()) {}
// Defined here, where BulletWorld is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step() {
    impl_->step(scene_.engine().time().fixedDeltaTime(), scene_.takeStillMoved());
}
void PhysicsWorld::syncTransforms() {
    impl_->syncTransforms(scene_.takeStillMoved());
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
    return impl_->queries().raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

void PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<SceneObject*>& out,
                                 uint32_t layerMask, bool hitTriggers) {
    impl_->queries().overlapSphere(center, radius, out, layerMask, hitTriggers);
}

void PhysicsWorld::addCollider(Collider& c) {
    impl_->addCollider(c);
}
void PhysicsWorld::removeCollider(Collider& c) {
    impl_->removeCollider(c);
}
void PhysicsWorld::reshapeCollider(Collider& c) {
    // Without a node there is no shape to remake, so the call does nothing.
    if (c.node_) impl_->reshape(*c.node_);
}
void PhysicsWorld::addBody(Rigidbody& rb) {
    impl_->addBody(rb);
}
void PhysicsWorld::removeBody(Rigidbody& rb) {
    impl_->removeBody(rb);
}
void PhysicsWorld::addCharacter(CharacterCapsule& c) {
    impl_->addCharacter(c);
}
void PhysicsWorld::removeCharacter(CharacterCapsule& c) {
    impl_->removeCharacter(c);
}
void PhysicsWorld::reshapeCharacter(CharacterCapsule& c) {
    if (c.node_) impl_->reshape(*c.node_);
}

const ColliderShape& PhysicsWorld::characterShape(const CharacterCapsule& c) const {
    // Unlike the reshape calls, this and the calls below don't check the node: the capsule must
    // have been added. The reference points into the node, so it shows later changes to its
    // dimensions.
    return c.node_->dims;
}

Vec3 PhysicsWorld::characterCenter(CharacterCapsule& c) {
    PhysicsNode& n = *c.node_;
    // Must come before the read, or a capsule whose object was just teleported would report its
    // old centre.
    impl_->follow(n);
    return toQb(n.object->getWorldTransform().getOrigin());
}

bool PhysicsWorld::gatherAroundCharacter(const CharacterCapsule& c, Vec3 center, float reach) {
    // The still version tells whether the static colliders kept from an earlier gathering still
    // hold.
    return impl_->characters().gather(*c.node_, center, reach, impl_->stillVersion());
}

std::optional<SweepHit> PhysicsWorld::sweepCharacter(const CharacterCapsule& c, Vec3 from, Vec3 direction,
                                                     float distance, bool bodies) {
    return impl_->characters().sweep(*c.node_, from, direction, distance, bodies);
}

Vec3 PhysicsWorld::characterOverlap(const CharacterCapsule& c, Vec3 center) {
    return impl_->characters().overlap(*c.node_, center);
}

void PhysicsWorld::placeCharacter(CharacterCapsule& c, Vec3 center) {
    impl_->characters().place(*c.node_, center);
}

}  // namespace qb
