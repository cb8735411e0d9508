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

// The radius of a shape that is a sphere (a sphere, or a capsule with no cylinder), else 0.
btScalar sphereRadius(const btCollisionShape* s) {
    switch (s->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: return static_cast<const btSphereShape*>(s)->getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCapsuleShape*>(s);
            return c->getHalfHeight() == 0 ? c->getRadius() : 0;
        }
        default: return 0;
    }
}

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

// The half extents of an unturned box object, grown by the capsule's half height along y.
bool grownBox(const btCollisionObject* o, const UprightCapsule& cap, btVector3& half) {
    if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btMatrix3x3& basis = o->getWorldTransform().getBasis();
    if (!(basis == btMatrix3x3::getIdentity())) return false;
    half = static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin();
    half.setY(half.y() + cap.halfHeight);
    return true;
}

btVector3 clampTo(const btVector3& q, const btVector3& half) {
    return {btClamped(q.x(), -half.x(), half.x()), btClamped(q.y(), -half.y(), half.y()),
            btClamped(q.z(), -half.z(), half.z())};
}

// The capsule swept from `from` to `to` against the box, reported as Bullet's sweep would. The
// distance from a point moving on a line to a box is convex in time, so Newton's method from the
// start reaches the first touch from below without passing it.
void sweepCapsuleBox(const btVector3& from, const btVector3& to, const UprightCapsule& cap, const btCollisionObject* o,
                     const btVector3& half, btCollisionWorld::ConvexResultCallback& cb) {
    constexpr int kIterations = 16;
    constexpr btScalar kTouch = 1e-4f;
    const btVector3& at = o->getWorldTransform().getOrigin();
    const btVector3 m = to - from;
    btScalar t = 0;
    btVector3 q, gap;
    for (int i = 0;; ++i) {
        q = from + m * t - at;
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
    p.setY(btClamped(p.y(), -(half.y() - cap.halfHeight), half.y() - cap.halfHeight));
    btCollisionWorld::LocalConvexResult r(o, nullptr, n, at + p, t);
    cb.addSingleResult(r, true);
}

// How deep the capsule at `center` is in the box, and which way is out of it; 0 when apart.
btScalar capsuleBoxDepth(const btVector3& center, const UprightCapsule& cap, const btCollisionObject* o,
                         const btVector3& half, btVector3& out) {
    btVector3 q = center - o->getWorldTransform().getOrigin();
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
bool meets(const btCollisionObject* o, const btVector3& lo, const btVector3& hi) {
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    return TestAabbAgainstAabb2(lo, hi, p->m_aabbMin, p->m_aabbMax);
}

// A sphere swept from `from` to `to` against a sphere object, in closed form, reported as Bullet's
// sweep would: the fraction of the way, the normal on the object facing the mover, the point on it.
void sweepSpheres(const btVector3& from, const btVector3& to, btScalar radius, const btCollisionObject* o,
                  btScalar otherRadius, btCollisionWorld::ConvexResultCallback& cb) {
    const btVector3& at = o->getWorldTransform().getOrigin();
    btVector3 m = to - from, s = from - at;
    btScalar sum = radius + otherRadius;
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
    btCollisionWorld::LocalConvexResult r(o, nullptr, n, at + n * otherRadius, t);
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
    // The broadphase's own aabbTest, walking both its trees, on a stack kept from move to move:
    // Bullet's would allocate one per query.
    struct Collect : btDbvt::ICollide {
        Collect(std::vector<btCollisionObject*>& out, const btCollisionObject* self) : out(out), self(self) {}
        void Process(const btDbvtNode* leaf) override {
            auto* o = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
            // Triggers neither stop nor push a character capsule.
            if (o != self && o->hasContactResponse()) out.push_back(o);
        }
        std::vector<btCollisionObject*>& out;
        const btCollisionObject* self;
    };
    BulletWorld& w = *impl_;
    const PhysicsNode& n = *c.node_;
    btVector3 lo, hi;
    n.shape->getAabb(poseOf(center, Quat::identity()), lo, hi);
    btVector3 margin(reach, reach, reach);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(lo - margin, hi + margin);
    w.nearby.clear();
    Collect collect(w.nearby, n.object.get());
    for (const btDbvt& tree : w.broadphase.m_sets)
        tree.collideTVNoStackAlloc(tree.m_root, bounds, w.nearbyStack, collect);
    return !w.nearby.empty();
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
    BulletWorld& w = *impl_;
    const PhysicsNode& n = *c.node_;
    auto* shape = static_cast<const btConvexShape*>(n.shape.get());
    btTransform a = poseOf(from, Quat::identity());
    btTransform b = poseOf(from + direction * distance, Quat::identity());
    Callback cb(a.getOrigin(), b.getOrigin(), n.object.get(), bodies);
    // Bullet's convexSweepTest, candidate by candidate, except that a sphere meeting a sphere (drones
    // in a swarm) is solved in closed form instead of by Bullet's iterated GJK.
    // The sweep's bounds: the capsule's at both ends (it never turns), without Bullet's temporal bounds,
    // which ask the shape for its bounds three times.
    btVector3 lo, hi;
    shape->getAabb(a, lo, hi);
    btVector3 move = b.getOrigin() - a.getOrigin();
    lo.setMin(lo + move);
    hi.setMax(hi + move);
    const btScalar radius = sphereRadius(shape);
    UprightCapsule cap;
    const bool upright = uprightCapsule(shape, cap);
    const btScalar allowed = w.world.getDispatchInfo().m_allowedCcdPenetration;
    for (btCollisionObject* o : w.nearby) {
        if (!meets(o, lo, hi) || !cb.needsCollision(o->getBroadphaseHandle())) continue;
        btScalar other = radius > 0 ? sphereRadius(o->getCollisionShape()) : 0;
        btVector3 half;
        if (other > 0) sweepSpheres(a.getOrigin(), b.getOrigin(), radius, o, other, cb);
        else if (upright && grownBox(o, cap, half)) sweepCapsuleBox(a.getOrigin(), b.getOrigin(), cap, o, half, cb);
        else btCollisionWorld::objectQuerySingle(shape, a, b, o, o->getCollisionShape(), o->getWorldTransform(), cb,
                                                 allowed);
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
        void deeper(btScalar d, const btVector3& out) {
            if (d <= depth) return;
            depth = d;
            push = out * d;
        }
        const btCollisionObject* self;
        btScalar depth = 0;
        btVector3 push{0, 0, 0};
    };
    Callback cb(w.probe, n.object.get());
    // Bullet's contactTest, candidate by candidate; sphere against sphere in closed form.
    btVector3 lo, hi;
    n.shape->getAabb(w.probe.getWorldTransform(), lo, hi);
    const btVector3& at = w.probe.getWorldTransform().getOrigin();
    const btScalar radius = sphereRadius(n.shape.get());
    UprightCapsule cap;
    const bool upright = uprightCapsule(n.shape.get(), cap);
    for (btCollisionObject* o : w.nearby) {
        if (!meets(o, lo, hi) || !cb.needsCollision(o->getBroadphaseHandle())) continue;
        btScalar other = radius > 0 ? sphereRadius(o->getCollisionShape()) : 0;
        btVector3 half, out;
        if (other <= 0 && upright && grownBox(o, cap, half)) {
            cb.deeper(capsuleBoxDepth(at, cap, o, half, out), out);
            continue;
        }
        if (other <= 0) {
            w.world.contactPairTest(&w.probe, o, cb);
            continue;
        }
        btVector3 away = at - o->getWorldTransform().getOrigin();
        btScalar apart = away.length();
        if (apart >= radius + other) continue;
        cb.deeper(radius + other - apart, apart > SIMD_EPSILON ? away / apart : btVector3(0, 1, 0));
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
