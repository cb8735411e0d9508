#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/physics/BulletWorld.h"
#include "platform/engine/physics/CharacterCapsule.h"

namespace qb {

namespace {

// What overlaps a probe object (which is not in the world) with some depth.
struct ProbeCallback : btCollisionWorld::ContactResultCallback {
    explicit ProbeCallback(const btCollisionObject& probe) : probe(&probe) {}
    // probeIsA: the point's normal, on the other object, points at the probe.
    virtual void found(PhysicsNode& n, const btManifoldPoint& p, bool probeIsA) = 0;
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        if (p.getDistance() >= 0) return 0;
        bool probeIsA = a->getCollisionObject() == probe;
        PhysicsNode* n = probeIsA ? BulletWorld::nodeOf(b->getCollisionObject(), indexB)
                                  : BulletWorld::nodeOf(a->getCollisionObject(), indexA);
        if (n) found(*n, p, probeIsA);
        return 0;
    }
    const btCollisionObject* probe;
};

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<BulletWorld>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step() { impl_->step(scene_.engine().time().fixedDeltaTime()); }
void PhysicsWorld::syncTransforms() { impl_->syncTransforms(); }

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) {
    BulletWorld& w = *impl_;
    Vec3 dir = direction.normalized();
    if (dir.sqrLength() == 0 || !(maxDistance > 0) || w.world.getNumCollisionObjects() == 0) return std::nullopt;
    // Past the farthest corner of everything there is, nothing more can be hit; a shorter ray keeps
    // Bullet's hit fraction precise.
    btVector3 lo, hi;
    w.broadphase.getBroadphaseAabb(lo, hi);
    float reach = 0;
    for (int i = 0; i < 8; ++i) {
        btVector3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
        reach = std::max(reach, (corner - toBt(origin)).length());
    }
    float length = std::min(maxDistance, reach + 1);

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
            : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // A body's shapes are judged one by one as they are hit.
            if (BulletWorld::isBody(o)) return true;
            const PhysicsNode* n = BulletWorld::nodeOf(o, -1);
            return n && BulletWorld::accepts(*n, mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            PhysicsNode* n = BulletWorld::nodeOf(r.m_collisionObject, index);
            if (!n || !BulletWorld::accepts(*n, mask, triggers)) return m_closestHitFraction;
            hit = n;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
        uint32_t mask;
        bool triggers;
        PhysicsNode* hit = nullptr;
    };
    btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    Callback cb(from, to, layerMask, hitTriggers);
    w.world.rayTest(from, to, cb);
    if (!cb.hit) return std::nullopt;
    return RaycastHit{cb.hit->party.object, toQb(cb.m_hitPointWorld), toQb(cb.m_hitNormalWorld.normalized()),
                      cb.m_closestHitFraction * length};
}

void PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<SceneObject*>& out, uint32_t layerMask,
                                 bool hitTriggers) {
    BulletWorld& w = *impl_;
    out.clear();
    w.probeSphere.setUnscaledRadius(std::max(radius, kMinExtent));
    w.probe.setCollisionShape(&w.probeSphere);
    w.probe.setWorldTransform(poseOf(center, Quat::identity()));
    struct Callback : ProbeCallback {
        Callback(const btCollisionObject& probe, std::vector<SceneObject*>& out, uint32_t mask, bool triggers)
            : ProbeCallback(probe), out(out), mask(mask), triggers(triggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const PhysicsNode* n = BulletWorld::nodeOf(o, -1);
            return BulletWorld::isBody(o) || (n && BulletWorld::accepts(*n, mask, triggers));
        }
        void found(PhysicsNode& n, const btManifoldPoint&, bool) override {
            if (!BulletWorld::accepts(n, mask, triggers)) return;
            if (std::find(out.begin(), out.end(), n.party.object) == out.end()) out.push_back(n.party.object);
        }
        std::vector<SceneObject*>& out;
        uint32_t mask;
        bool triggers;
    };
    Callback cb(w.probe, out, layerMask, hitTriggers);
    w.world.contactTest(&w.probe, cb);
}

void PhysicsWorld::addCollider(Collider& c) { impl_->addCollider(c); }
void PhysicsWorld::removeCollider(Collider& c) { impl_->removeCollider(c); }
void PhysicsWorld::reshapeCollider(Collider& c) {
    if (c.node_) impl_->reshape(*c.node_);
}
void PhysicsWorld::addBody(Rigidbody& rb) { impl_->addBody(rb); }
void PhysicsWorld::removeBody(Rigidbody& rb) { impl_->removeBody(rb); }
void PhysicsWorld::addCharacter(CharacterCapsule& c) { impl_->addCharacter(c); }
void PhysicsWorld::removeCharacter(CharacterCapsule& c) { impl_->removeCharacter(c); }
void PhysicsWorld::reshapeCharacter(CharacterCapsule& c) {
    if (c.node_) impl_->reshape(*c.node_);
}

const ColliderShape& PhysicsWorld::characterShape(const CharacterCapsule& c) const { return c.node_->dims; }

Vec3 PhysicsWorld::characterCenter(CharacterCapsule& c) {
    PhysicsNode& n = *c.node_;
    const SceneObject& o = c.object();
    if (o.transformVersion() != n.version) {
        n.version = o.transformVersion();
        if (o.lossyScale() != n.scale) impl_->reshape(n);
        impl_->placeNode(n, true);
    }
    return toQb(n.object->getWorldTransform().getOrigin());
}

std::optional<SweepHit> PhysicsWorld::sweepCharacter(const CharacterCapsule& c, Vec3 from, Vec3 direction,
                                                     float distance, bool bodies) {
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        Callback(const btVector3& a, const btVector3& b, const btCollisionObject* self, bool bodies)
            : ClosestConvexResultCallback(a, b), self(self), dir(b - a), bodies(bodies) {}
        static bool dynamic(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != self && o->hasContactResponse() && (bodies || !dynamic(o));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (dynamic(r.m_hitCollisionObject)) {
                n.setY(0);
                if (n.length2() < 1e-8f) return m_closestHitFraction;
                n.normalize();
            }
            // Moving away from what it touches is free.
            if (n.dot(dir) >= 0) return m_closestHitFraction;
            r.m_hitNormalLocal = n;
            return ClosestConvexResultCallback::addSingleResult(r, true);
        }
        const btCollisionObject* self;
        btVector3 dir;
        bool bodies;
    };
    const PhysicsNode& n = *c.node_;
    btTransform a = poseOf(from, Quat::identity());
    btTransform b = poseOf(from + direction * distance, Quat::identity());
    Callback cb(a.getOrigin(), b.getOrigin(), n.object.get(), bodies);
    impl_->world.convexSweepTest(static_cast<const btConvexShape*>(n.shape.get()), a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    return SweepHit{toQb(cb.m_hitPointWorld), toQb(cb.m_hitNormalWorld.normalized()),
                    cb.m_closestHitFraction * distance};
}

Vec3 PhysicsWorld::characterOverlap(const CharacterCapsule& c, Vec3 center) {
    BulletWorld& w = *impl_;
    const PhysicsNode& n = *c.node_;
    w.probe.setCollisionShape(n.shape.get());
    w.probe.setWorldTransform(poseOf(center, Quat::identity()));
    // The deepest overlap only; the caller asks again until nothing is left.
    struct Callback : ProbeCallback {
        Callback(const btCollisionObject& probe, const btCollisionObject* self) : ProbeCallback(probe), self(self) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != self && o->hasContactResponse() && o->isStaticOrKinematicObject();
        }
        void found(PhysicsNode&, const btManifoldPoint& p, bool probeIsA) override {
            if (-p.getDistance() <= depth) return;
            depth = -p.getDistance();
            push = (probeIsA ? p.m_normalWorldOnB : -p.m_normalWorldOnB) * depth;
        }
        const btCollisionObject* self;
        btScalar depth = 0;
        btVector3 push{0, 0, 0};
    };
    Callback cb(w.probe, n.object.get());
    w.world.contactTest(&w.probe, cb);
    return toQb(cb.push);
}

void PhysicsWorld::placeCharacter(CharacterCapsule& c, Vec3 center) {
    PhysicsNode& n = *c.node_;
    SceneObject& o = c.object();
    // The world transform only: Bullet reads the move as the capsule's velocity, so it pushes bodies.
    n.object->setWorldTransform(poseOf(center, Quat::identity()));
    impl_->world.updateSingleAabb(n.object.get());
    o.setPosition(center - o.rotation() * n.dims.center);
    n.version = o.transformVersion();
}

}  // namespace qb
