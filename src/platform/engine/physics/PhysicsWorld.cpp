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

// An upright capsule (a sphere has no cylinder) against a box that is not turned: the box grown by
// the cylinder's half height along y meets the capsule where it comes within the radius of the
// capsule's centre, so both queries reduce to a point and that grown box.
struct UprightCapsule {
    btScalar radius = 0;
    btScalar halfHeight = 0;
};

bool uprightCapsule(const btCollisionShape* s, UprightCapsule& out) {
    if (s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        out = {static_cast<const btSphereShape*>(s)->getRadius(), 0};
        return true;
    }
    if (s->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    auto* c = static_cast<const btCapsuleShape*>(s);
    if (c->getUpAxis() != 1) return false;
    out = {c->getRadius(), c->getHalfHeight()};
    return true;
}

// The bounds of a character's shape at a centre: its own arithmetic for an upright capsule, which
// Bullet's virtual getAabb would work out from a rotation matrix.
void characterBounds(const btCollisionShape* shape, const UprightCapsule* cap, const btVector3& center, btVector3& lo,
                     btVector3& hi) {
    if (!cap) {
        shape->getAabb(btTransform(btQuaternion::getIdentity(), center), lo, hi);
        return;
    }
    const btVector3 extent(cap->radius, cap->radius + cap->halfHeight, cap->radius);
    lo = center - extent;
    hi = center + extent;
}

NearbyObject describeNearby(btCollisionObject* o) {
    NearbyObject n;
    n.object = o;
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    n.lo = p->m_aabbMin;
    n.hi = p->m_aabbMax;
    n.origin = o->getWorldTransform().getOrigin();
    n.dynamic = !o->isStaticOrKinematicObject();
    const btCollisionShape* s = o->getCollisionShape();
    switch (s->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            n.kind = NearbyObject::Kind::Sphere;
            n.radius = static_cast<const btSphereShape*>(s)->getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE:
            if (auto* c = static_cast<const btCapsuleShape*>(s); c->getHalfHeight() == 0) {
                n.kind = NearbyObject::Kind::Sphere;
                n.radius = c->getRadius();
            }
            break;
        case BOX_SHAPE_PROXYTYPE:
            if (o->getWorldTransform().getBasis() == btMatrix3x3::getIdentity()) {
                n.kind = NearbyObject::Kind::Box;
                n.half = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            }
            break;
        default: break;
    }
    return n;
}

btVector3 grown(const NearbyObject& box, const UprightCapsule& cap) {
    return {box.half.x(), box.half.y() + cap.halfHeight, box.half.z()};
}

btVector3 clampTo(const btVector3& q, const btVector3& half) {
    return {btClamped(q.x(), -half.x(), half.x()), btClamped(q.y(), -half.y(), half.y()),
            btClamped(q.z(), -half.z(), half.z())};
}

// The capsule swept from `from` to `to` against the box, reported as Bullet's sweep would. The
// distance from a point moving on a line to a box is convex in time, so Newton's method from the
// start reaches the first touch from below without passing it.
void sweepCapsuleBox(const btVector3& from, const btVector3& to, const UprightCapsule& cap, const NearbyObject& box,
                     btCollisionWorld::ConvexResultCallback& cb) {
    constexpr int kIterations = 16;
    constexpr btScalar kTouch = 1e-4f;
    const btVector3 half = grown(box, cap);
    const btVector3 m = to - from;
    btScalar t = 0;
    btVector3 q, gap;
    for (int i = 0;; ++i) {
        q = from + m * t - box.origin;
        gap = q - clampTo(q, half);
        btScalar dist = gap.length();
        btScalar slope = dist > SIMD_EPSILON ? gap.dot(m) / dist : -1;
        // Touching or inside: a hit only for a mover heading in.
        if (dist - cap.radius <= kTouch) {
            if (dist <= SIMD_EPSILON || slope >= 0) return;
            break;
        }
        if (slope >= 0 || i == kIterations) return;
        t += (dist - cap.radius) / -slope;
        if (t > 1 || t >= cb.m_closestHitFraction) return;
    }
    btVector3 n = gap.normalized();
    // The point on the box itself, not on its grown form.
    btVector3 p = clampTo(q, half);
    p.setY(btClamped(p.y(), -box.half.y(), box.half.y()));
    btCollisionWorld::LocalConvexResult r(box.object, nullptr, n, box.origin + p, t);
    cb.addSingleResult(r, true);
}

// How deep the capsule at `center` is in the box, and which way is out of it; 0 when apart.
btScalar capsuleBoxDepth(const btVector3& center, const UprightCapsule& cap, const NearbyObject& box, btVector3& out) {
    const btVector3 half = grown(box, cap);
    btVector3 q = center - box.origin;
    btVector3 gap = q - clampTo(q, half);
    btScalar dist = gap.length();
    if (dist > SIMD_EPSILON) {
        out = gap / dist;
        return cap.radius - dist;
    }
    // The centre inside the grown box: out through its nearest face.
    int axis = 0;
    btScalar least = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        btScalar in = half[i] - btFabs(q[i]);
        if (in < least) {
            least = in;
            axis = i;
        }
    }
    out.setValue(0, 0, 0);
    out[axis] = q[axis] < 0 ? -1 : 1;
    return least + cap.radius;
}

// Whether a gathered object's broadphase bounds meet the box, as Bullet's own queries would ask.
bool meets(const NearbyObject& o, const btVector3& lo, const btVector3& hi) {
    return TestAabbAgainstAabb2(lo, hi, o.lo, o.hi);
}

// A sphere swept from `from` to `to` against a sphere object, in closed form, reported as Bullet's
// sweep would: the fraction of the way, the normal on the object facing the mover, the point on it.
void sweepSpheres(const btVector3& from, const btVector3& to, btScalar radius, const NearbyObject& other,
                  btCollisionWorld::ConvexResultCallback& cb) {
    btVector3 m = to - from, s = from - other.origin;
    btScalar sum = radius + other.radius;
    btScalar a = m.length2(), b = s.dot(m), c = s.length2() - sum * sum;
    // Only a mover heading into the other sphere can hit it.
    if (b >= 0 || a <= 0) return;
    btScalar t = 0;
    if (c > 0) {
        btScalar disc = b * b - a * c;
        if (disc < 0) return;
        t = (-b - std::sqrt(disc)) / a;
        if (t > 1) return;
    }
    if (t >= cb.m_closestHitFraction) return;
    btVector3 n = s + m * t;
    if (n.length2() < SIMD_EPSILON) return;
    n.normalize();
    btCollisionWorld::LocalConvexResult r(other.object, nullptr, n, other.origin + n * other.radius, t);
    cb.addSingleResult(r, true);
}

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
    const bool roomy = n.stillLo.x() <= lo.x() && n.stillLo.y() <= lo.y() && n.stillLo.z() <= lo.z() &&
                       hi.x() <= n.stillHi.x() && hi.y() <= n.stillHi.y() && hi.z() <= n.stillHi.z();
    if (n.stillVersion != w.stillVersion() || !roomy) {
        const btVector3 room(kStillRoom, kStillRoom, kStillRoom);
        n.stillLo = lo - room;
        n.stillHi = hi + room;
        n.stillVersion = w.stillVersion();
        n.stillNear.clear();
        w.forEachIn(btDbvtVolume::FromMM(n.stillLo, n.stillHi), [&](btCollisionObject* o) {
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
            cb.deeper(cap.radius + o.radius - apart, apart > SIMD_EPSILON ? away / apart : btVector3(0, 1, 0));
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
