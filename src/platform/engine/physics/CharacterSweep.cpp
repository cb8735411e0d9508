#include "platform/engine/physics/CharacterSweep.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/ClosedFormQueries.h"
#include "platform/engine/physics/CollisionTags.h"
#include "platform/engine/physics/PhysicsNode.h"
#include "platform/engine/physics/ProbeCallback.h"

namespace qb {

namespace {

// A character capsule never turns.
btTransform uprightAt(const btVector3& at) {
    return btTransform(btMatrix3x3::getIdentity(), at);
}

}  // namespace

CharacterSweep::CharacterSweep(StepWorld& world, Broadphase& broadphase)
    : world_(world), broadphase_(broadphase) {}

template <class F>
void CharacterSweep::forEachIn(const btDbvtVolume& bounds, F&& f) {
    // Both broadphase trees, on a stack kept from walk to walk: Bullet's own walks allocate theirs,
    // or make a virtual call per leaf.
    auto& stack = stack_;
    if (stack.size() < 2) stack.resize(64);
    for (const btDbvt& tree : broadphase_.m_sets) {
        if (!tree.m_root) continue;
        size_t top = 0;
        stack[top++] = tree.m_root;
        while (top > 0) {
            const btDbvtNode* node = stack[--top];
            if (!Intersect(node->volume, bounds)) continue;
            if (node->isinternal()) {
                if (top + 2 > stack.size()) stack.resize(stack.size() * 2);
                stack[top++] = node->childs[0];
                stack[top++] = node->childs[1];
                continue;
            }
            f(static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject));
        }
    }
}

bool CharacterSweep::gather(PhysicsNode& n, Vec3 center, float reach, uint64_t stillVersion) {
    // Still colliders come from the cache; what moves is looked through one by one, as long as there
    // are few of them, rather than walked to in the broadphase's trees.
    constexpr size_t kFewMovers = 64;
    UprightCapsule cap;
    const bool upright = uprightCapsule(n.shape.get(), cap);
    btVector3 lo, hi;
    characterBounds(n.shape.get(), upright ? &cap : nullptr, toBt(center), lo, hi);
    const btVector3 margin(reach, reach, reach);
    lo -= margin;
    hi += margin;
    const btCollisionObject* self = n.object.get();
    nearby_.clear();
    // Triggers neither stop nor push a character capsule.
    auto solid = [self](const btCollisionObject* o) { return o != self && o->hasContactResponse(); };
    const std::vector<Broadphase::Mover>& movers = broadphase_.movers();
    if (movers.size() > kFewMovers) {
        forEachIn(btDbvtVolume::FromMM(lo, hi), [&](btCollisionObject* o) {
            if (solid(o)) nearby_.emplace_back(o);
        });
        clear_ = nearby_.empty();
        return !nearby_.empty();
    }
    StillColliderCache& still = n.stillNear;
    if (!still.covers(btDbvtVolume::FromMM(lo, hi), stillVersion)) {
        forEachIn(still.restart(lo, hi, stillVersion), [&](btCollisionObject* o) {
            if (solid(o) && isStill(*o)) still.add(o);
        });
    }
    still.collect(lo, hi, nearby_);
    // Bounds first, as TestAabbAgainstAabb2 would, x, z then y: most movers are far away.
    for (const Broadphase::Mover& m : movers) {
        if (lo.x() > m.hi.x() || hi.x() < m.lo.x() || lo.z() > m.hi.z() || hi.z() < m.lo.z() ||
            lo.y() > m.hi.y() || hi.y() < m.lo.y())
            continue;
        if (solid(m.body)) nearby_.emplace_back(m.body);
    }
    // With nothing near, it is inside nothing; otherwise overlap() tells.
    clear_ = nearby_.empty();
    return !nearby_.empty();
}

std::optional<SweepHit> CharacterSweep::sweep(const PhysicsNode& n, Vec3 from, Vec3 direction, float distance,
                                              bool bodies) const {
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
    auto* shape = static_cast<const btConvexShape*>(n.shape.get());
    const btVector3 start = toBt(from), end = toBt(from + direction * distance);
    Callback cb(start, end);
    // Bullet's convexSweepTest, candidate by candidate, except that spheres meeting spheres (drones
    // in a swarm) and an upright capsule meeting an unturned box are solved in closed form instead
    // of by Bullet's iterated GJK.
    UprightCapsule cap;
    const bool upright = uprightCapsule(shape, cap);
    const bool sphere = upright && cap.halfHeight == 0;
    // The sweep's bounds, made when first needed: the capsule's at both ends (it never turns), without
    // Bullet's temporal bounds, which ask the shape for its bounds three times.
    const btVector3 move = end - start;
    btVector3 lo, hi;
    bool bounded = false;
    auto meets = [&](const NearbyObject& o) {
        if (!bounded) {
            characterBounds(shape, upright ? &cap : nullptr, start, lo, hi);
            lo.setMin(lo + move);
            hi.setMax(hi + move);
            bounded = true;
        }
        return o.meets(lo, hi);
    };
    for (const NearbyObject& o : nearby_) {
        if (o.dynamic && !bodies) continue;
        // A still or kinematic sphere's bounds are its own, in step with it, so one the sweep's bounds
        // miss is one the closed form misses too: asked straight away, as that costs less than the
        // bounds. (A dynamic body's bounds can lag its pose, and keep Bullet's say.)
        if (sphere && o.kind == NearbyObject::Kind::Sphere && !o.dynamic) {
            sweepSpheres(start, move, cap.radius, o, cb);
            continue;
        }
        if (!meets(o)) continue;
        if (sphere && o.kind == NearbyObject::Kind::Sphere) {
            sweepSpheres(start, move, cap.radius, o, cb);
        } else if (upright && o.kind == NearbyObject::Kind::Box) {
            sweepCapsuleBox(start, end, cap, o, cb);
        } else {
            const btTransform a = uprightAt(start), b = uprightAt(end);
            btCollisionWorld::objectQuerySingle(shape, a, b, o.object, o.object->getCollisionShape(),
                                                o.object->getWorldTransform(), cb,
                                                world_.getDispatchInfo().m_allowedCcdPenetration);
        }
    }
    if (!cb.hasHit()) return std::nullopt;
    return SweepHit{toQb(cb.m_hitPointWorld), toQb(cb.m_hitNormalWorld.normalized()),
                    cb.m_closestHitFraction * distance};
}

Vec3 CharacterSweep::overlap(const PhysicsNode& n, Vec3 center) {
    if (n.clearAsOf == broadphase_.intrusions()) {
        clear_ = true;
        return Vec3::zero();
    }
    // The probe is placed only for what is not worked out in closed form.
    bool probePlaced = false;
    const btVector3 at = toBt(center);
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
    Callback cb(probe_);
    // Bullet's contactTest, candidate by candidate; sphere against sphere and capsule against box in
    // closed form.
    UprightCapsule cap;
    const bool upright = uprightCapsule(n.shape.get(), cap);
    const bool sphere = upright && cap.halfHeight == 0;
    btVector3 lo, hi;
    characterBounds(n.shape.get(), upright ? &cap : nullptr, at, lo, hi);
    for (const NearbyObject& o : nearby_) {
        if (o.dynamic || !o.meets(lo, hi)) continue;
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
            if (!probePlaced) {
                probe_.setCollisionShape(n.shape.get());
                probe_.setWorldTransform(uprightAt(at));
                probePlaced = true;
            }
            world_.contactPairTest(&probe_, o.object, cb);
        }
    }
    clear_ = cb.depth == 0;
    // The caller pushes it out, without a sweep, maybe into another capsule.
    if (!clear_) broadphase_.noteIntrusion();
    return toQb(cb.push);
}

bool CharacterSweep::moveWithinLeaf(btDbvtProxy& proxy, const btVector3& lo, const btVector3& hi) {
    // Bullet's setAabb() for a proxy of the moving set whose new bounds stay inside its tree leaf, as
    // most of a capsule's moves do: the same bookkeeping (the proxy's bounds, its place at the head
    // of the current stage's list) without the call into the tree that finds nothing to do.
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT ||
        !proxy.leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi)))
        return false;
    Broadphase& bp = broadphase_;
    ++bp.m_updates_call;
    btDbvtProxy*& from = bp.m_stageRoots[proxy.stage];
    if (proxy.links[0])
        proxy.links[0]->links[1] = proxy.links[1];
    else
        from = proxy.links[1];
    if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
    proxy.m_aabbMin = lo;
    proxy.m_aabbMax = hi;
    bp.boundsChanged(proxy);
    proxy.stage = bp.m_stageCurrent;
    btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
    proxy.links[0] = nullptr;
    proxy.links[1] = to;
    if (to) to->links[0] = &proxy;
    to = &proxy;
    return true;
}

void CharacterSweep::place(PhysicsNode& n, Vec3 center) {
    SceneObject& o = *n.party.object;
    // The world transform only: Bullet reads the move as the capsule's velocity, so it pushes bodies.
    const btVector3 c = toBt(center);
    n.object->setWorldTransform(uprightAt(c));
    // What updateSingleAabb() would do for a kinematic object, without asking the shape for its
    // bounds through a rotation matrix.
    UprightCapsule cap;
    btVector3 lo, hi;
    characterBounds(n.shape.get(), uprightCapsule(n.shape.get(), cap) ? &cap : nullptr, c, lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (!moveWithinLeaf(*static_cast<btDbvtProxy*>(n.object->getBroadphaseHandle()), lo, hi))
        broadphase_.moveCharacter(n.object->getBroadphaseHandle(), lo, hi, world_.getDispatcher());
    // Swept from where it was inside nothing, it still is.
    n.clearAsOf = clear_ ? broadphase_.intrusions() : 0;
    // Most capsules sit at their object's origin, which then needs no turning.
    o.setPosition(n.dims.center == Vec3::zero() ? center : center - o.rotation() * n.dims.center);
    n.version = o.transformVersion();
}

}  // namespace qb
