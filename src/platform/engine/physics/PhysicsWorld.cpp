#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/physics/BulletWorld.h"
#include "platform/engine/physics/CharacterCapsule.h"
#include "platform/engine/physics/ClosedFormQueries.h"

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

void PhysicsWorld::step() {
    impl_->step(scene_.engine().time().fixedDeltaTime());
}
void PhysicsWorld::syncTransforms() {
    impl_->syncTransforms();
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
    BulletWorld& w = *impl_;
    Vec3 dir = direction.normalized();
    if (dir.sqrLength() == 0 || !(maxDistance > 0) || w.world.getNumCollisionObjects() == 0)
        return std::nullopt;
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
    // Bullet's rayTest, candidate by candidate, except that spheres, capsules and boxes are met in
    // closed form rather than by Bullet's iterated convex cast.
    struct Walk : btBroadphaseRayCallback {
        Walk(const btVector3& from, const btVector3& to, Callback& cb)
            : from(from),
              to(to),
              fromPose(btQuaternion::getIdentity(), from),
              toPose(btQuaternion::getIdentity(), to),
              cb(cb) {
            btVector3 dir = (to - from).normalized();
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0;
            }
            m_lambda_max = dir.dot(to - from);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            if (cb.m_closestHitFraction == 0) return false;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!cb.needsCollision(o->getBroadphaseHandle())) return true;
            std::optional<RayTouch> touch;
            if (!closedFormRay(from, to, *o, touch)) {
                btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(),
                                                o->getWorldTransform(), cb);
            } else if (touch && touch->fraction < cb.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult r(o, nullptr, touch->normal, touch->fraction);
                cb.addSingleResult(r, true);
            }
            return true;
        }
        btVector3 from, to;
        btTransform fromPose, toPose;
        Callback& cb;
    };
    btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    Callback cb(from, to, layerMask, hitTriggers);
    Walk walk(from, to, cb);
    w.broadphase.rayTest(from, to, walk);
    if (!cb.hit) return std::nullopt;
    return RaycastHit{cb.hit->party.object, toQb(cb.m_hitPointWorld), toQb(cb.m_hitNormalWorld.normalized()),
                      cb.m_closestHitFraction * length};
}

void PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<SceneObject*>& out,
                                 uint32_t layerMask, bool hitTriggers) {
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

void PhysicsWorld::addCollider(Collider& c) {
    impl_->addCollider(c);
}
void PhysicsWorld::removeCollider(Collider& c) {
    impl_->removeCollider(c);
}
void PhysicsWorld::reshapeCollider(Collider& c) {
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
    return c.node_->dims;
}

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

bool PhysicsWorld::gatherAroundCharacter(const CharacterCapsule& c, Vec3 center, float reach) {
    // Still colliders are gathered from the broadphase with room to spare and kept until the capsule
    // leaves that room or a still collider changes; what moves is looked through one by one, as long
    // as there are few of them, rather than walked to in the broadphase's trees.
    constexpr btScalar kStillRoom = 1;
    constexpr size_t kFewMovers = 64;
    BulletWorld& w = *impl_;
    PhysicsNode& n = *c.node_;
    UprightCapsule cap;
    const bool upright = uprightCapsule(n.shape.get(), cap);
    btVector3 lo, hi;
    characterBounds(n.shape.get(), upright ? &cap : nullptr, toBt(center), lo, hi);
    const btVector3 margin(reach, reach, reach);
    lo -= margin;
    hi += margin;
    const btCollisionObject* self = n.object.get();
    w.nearby.clear();
    // Triggers neither stop nor push a character capsule.
    auto solid = [self](const btCollisionObject* o) { return o != self && o->hasContactResponse(); };
    const std::vector<btRigidBody*>& movers = w.world.rigidBodies();
    if (movers.size() > kFewMovers) {
        w.forEachIn(btDbvtVolume::FromMM(lo, hi), [&](btCollisionObject* o) {
            if (solid(o)) w.nearby.push_back(describeNearby(o));
        });
        return !w.nearby.empty();
    }
    if (n.stillVersion != w.stillVersion() || !n.stillRoom.Contain(btDbvtVolume::FromMM(lo, hi))) {
        const btVector3 room(kStillRoom, kStillRoom, kStillRoom);
        n.stillRoom = btDbvtVolume::FromMM(lo - room, hi + room);
        n.stillVersion = w.stillVersion();
        n.stillNear.clear();
        w.forEachIn(n.stillRoom, [&](btCollisionObject* o) {
            if (solid(o) && BulletWorld::isStill(*o)) n.stillNear.push_back(describeNearby(o));
        });
    }
    for (const NearbyObject& o : n.stillNear)
        if (meets(o, lo, hi)) w.nearby.push_back(o);
    for (btRigidBody* o : movers) {
        if (!solid(o)) continue;
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        if (TestAabbAgainstAabb2(lo, hi, p->m_aabbMin, p->m_aabbMax)) w.nearby.push_back(describeNearby(o));
    }
    return !w.nearby.empty();
}

std::optional<SweepHit> PhysicsWorld::sweepCharacter(const CharacterCapsule& c, Vec3 from, Vec3 direction,
                                                     float distance, bool bodies) {
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        Callback(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b), dir(b - a) {}
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (!r.m_hitCollisionObject->isStaticOrKinematicObject()) {
                n.setY(0);
                if (n.length2() < 1e-8f) return m_closestHitFraction;
                n.normalize();
            }
            // Moving away from what it touches is free.
            if (n.dot(dir) >= 0) return m_closestHitFraction;
            r.m_hitNormalLocal = n;
            return ClosestConvexResultCallback::addSingleResult(r, true);
        }
        btVector3 dir;
    };
    BulletWorld& w = *impl_;
    const PhysicsNode& n = *c.node_;
    auto* shape = static_cast<const btConvexShape*>(n.shape.get());
    btTransform a = poseOf(from, Quat::identity());
    btTransform b = poseOf(from + direction * distance, Quat::identity());
    Callback cb(a.getOrigin(), b.getOrigin());
    // Bullet's convexSweepTest, candidate by candidate, except that spheres meeting spheres (drones
    // in a swarm) and an upright capsule meeting an unturned box are solved in closed form instead
    // of by Bullet's iterated GJK.
    // The sweep's bounds: the capsule's at both ends (it never turns), without Bullet's temporal bounds,
    // which ask the shape for its bounds three times.
    UprightCapsule cap;
    const bool upright = uprightCapsule(shape, cap);
    const bool sphere = upright && cap.halfHeight == 0;
    btVector3 lo, hi;
    characterBounds(shape, upright ? &cap : nullptr, a.getOrigin(), lo, hi);
    btVector3 move = b.getOrigin() - a.getOrigin();
    lo.setMin(lo + move);
    hi.setMax(hi + move);
    const btScalar allowed = w.world.getDispatchInfo().m_allowedCcdPenetration;
    for (const NearbyObject& o : w.nearby) {
        if ((o.dynamic && !bodies) || !meets(o, lo, hi)) continue;
        if (sphere && o.kind == NearbyObject::Kind::Sphere)
            sweepSpheres(a.getOrigin(), b.getOrigin(), cap.radius, o, cb);
        else if (upright && o.kind == NearbyObject::Kind::Box)
            sweepCapsuleBox(a.getOrigin(), b.getOrigin(), cap, o, cb);
        else
            btCollisionWorld::objectQuerySingle(shape, a, b, o.object, o.object->getCollisionShape(),
                                                o.object->getWorldTransform(), cb, allowed);
    }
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
        using ProbeCallback::ProbeCallback;
        void found(PhysicsNode&, const btManifoldPoint& p, bool probeIsA) override {
            if (-p.getDistance() <= depth) return;
            depth = -p.getDistance();
            push = (probeIsA ? p.m_normalWorldOnB : -p.m_normalWorldOnB) * depth;
        }
        void deeper(btScalar d, const btVector3& out) {
            if (d <= depth) return;
            depth = d;
            push = out * d;
        }
        btScalar depth = 0;
        btVector3 push{0, 0, 0};
    };
    Callback cb(w.probe);
    // Bullet's contactTest, candidate by candidate; sphere against sphere and capsule against box in
    // closed form.
    const btVector3& at = w.probe.getWorldTransform().getOrigin();
    UprightCapsule cap;
    const bool upright = uprightCapsule(n.shape.get(), cap);
    const bool sphere = upright && cap.halfHeight == 0;
    btVector3 lo, hi;
    characterBounds(n.shape.get(), upright ? &cap : nullptr, at, lo, hi);
    for (const NearbyObject& o : w.nearby) {
        if (o.dynamic || !meets(o, lo, hi)) continue;
        btVector3 out;
        if (sphere && o.kind == NearbyObject::Kind::Sphere) {
            btVector3 away = at - o.origin;
            btScalar apart = away.length();
            if (apart >= cap.radius + o.radius) continue;
            cb.deeper(cap.radius + o.radius - apart,
                      apart > SIMD_EPSILON ? away / apart : btVector3(0, 1, 0));
        } else if (upright && o.kind == NearbyObject::Kind::Box) {
            cb.deeper(capsuleBoxDepth(at, cap, o, out), out);
        } else {
            w.world.contactPairTest(&w.probe, o.object, cb);
        }
    }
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
