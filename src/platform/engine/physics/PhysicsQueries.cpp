/*
 * Answers ray casts and sphere overlaps from the collision objects as they are now placed, moving
 * none of them first. A ray is cut to the extent of the broadphase, walks its trees by bounds and
 * tests the candidates that remain, in closed form where possible and through Bullet otherwise. A
 * sphere goes through Bullet's contact test as a probe object. Both judge layer and trigger flag
 * by object first, then again by the shape met, since one body can carry shapes of several
 * colliders. The probe and the ray stack are reused, so two casts or two overlaps on one instance
 * must not run at once.
 */
#include "platform/engine/physics/PhysicsQueries.h"

#include <algorithm>

#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/ClosedFormQueries.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/PhysicsNode.h"
#include "platform/engine/physics/ProbeCallback.h"

namespace qb {

PhysicsQueries::PhysicsQueries(StepWorld& world, btDbvtBroadphase& broadphase)
    : world_(world), broadphase_(broadphase) {
    // The probe keeps a pointer to this member sphere, so overlapSphere() only changes the radius.
    // A copied instance would point at the other one's sphere, one reason the class can't be
    // copied.
    probe_.setCollisionShape(&probeSphere_);
}

std::optional<RaycastHit> PhysicsQueries::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                  uint32_t layerMask, bool hitTriggers) {
    Vec3 dir = direction.normalized();
    // Written as !(maxDistance > 0) so that a NaN distance is turned away too, which maxDistance
    // <= 0 would let through.
    if (dir.sqrLength() == 0 || !(maxDistance > 0) || world_.getNumCollisionObjects() == 0)
        return std::nullopt;
    // Past the farthest corner of everything there is, nothing more can be hit; a shorter ray keeps
    // Bullet's hit fraction precise.
    btVector3 lo, hi;
    broadphase_.getBroadphaseAabb(lo, hi);
    float reach = 0;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose low or high per axis: i = 5 (binary 101) gives hi.x, lo.y,
        // hi.z.
        btVector3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
        reach = std::max(reach, (corner - toBt(origin)).length());
    }
    // This also makes an infinite distance finite. With the farthest corner 50 away the ray is 51
    // long, the spare unit keeping its end clear of the outermost surface.
    float length = std::min(maxDistance, reach + 1);

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
            : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // A body's shapes are judged one by one as they are hit.
            if (PhysicsBody::of(o)) return true;
            // Index -1 means no particular shape, which is enough for an object that is a node of
            // its own.
            const PhysicsNode* n = PhysicsNode::of(o, -1);
            return n && n->accepts(mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound, Bullet puts the child's index in m_triangleIndex; a plain shape may
            // come with no shape info at all.
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            PhysicsNode* n = PhysicsNode::of(r.m_collisionObject, index);
            // Returning the fraction unchanged leaves the ray as long as it was, so a refused
            // shape doesn't hide what lies behind it.
            if (!n || !n->accepts(mask, triggers)) return m_closestHitFraction;
            // Kept in step with the base class, which shortens m_closestHitFraction to this
            // result: the last node accepted is the closest.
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
                // A zero component gets a huge inverse instead of a division by zero. Straight
                // down, (0, -1, 0), gives (large, -1, large), and only y is marked negative.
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
            // False means the shape has no closed form here and Bullet must cast. True with an
            // empty touch is a plain miss. On equal fractions the earlier hit stays.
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
    // Bullet's rayTest() walk of both trees, in its order, except that a subtree that begins farther
    // than the closest hit so far (with a little to spare for rounding) is left: nothing in it could
    // be taken, and the candidates that are still met come in the same order.
    auto& stack = rayStack_;
    for (const btDbvt& tree : broadphase_.m_sets) {
        if (!tree.m_root) continue;
        size_t top = 0;
        if (stack.size() < 2) stack.resize(64);
        stack[top++] = tree.m_root;
        while (top > 0) {
            const btDbvtNode* node = stack[--top];
            const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            // Before any hit the fraction is 1 and the whole ray counts. On a ray of 40 with a hit
            // at fraction 0.25, the reach drops to 10.0011.
            const btScalar reach =
                std::min(walk.m_lambda_max,
                         cb.m_closestHitFraction * walk.m_lambda_max * btScalar(1.0001) + btScalar(1e-4));
            btScalar tmin = 1;
            // Tested when a node is popped, not when it is pushed, so hits found in between
            // already shorten the reach.
            if (!btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, bounds, tmin, 0, reach)) continue;
            if (node->isinternal()) {
                // Room for both children is made before either is pushed. The stack never shrinks,
                // so later casts start with the larger size.
                if (top + 2 > stack.size()) stack.resize(stack.size() * 2);
                stack[top++] = node->childs[0];
                stack[top++] = node->childs[1];
            } else {
                walk.process(static_cast<const btBroadphaseProxy*>(node->data));
            }
        }
    }
    if (!cb.hit) return std::nullopt;
    // The fraction is of the shortened ray, so it is multiplied by length and not by maxDistance.
    // With a unit direction that gives world units.
    return RaycastHit{cb.hit->party.object, toQb(cb.m_hitPointWorld), toQb(cb.m_hitNormalWorld.normalized()),
                      cb.m_closestHitFraction * length};
}

void PhysicsQueries::overlapSphere(Vec3 center, float radius, std::vector<SceneObject*>& out,
                                   uint32_t layerMask, bool hitTriggers) {
    out.clear();
    // Radius and pose must both be set before contactTest(), which takes the probe's bounds from
    // them. A zero or negative radius becomes kMinExtent.
    probeSphere_.setUnscaledRadius(std::max(radius, kMinExtent));
    probe_.setWorldTransform(poseOf(center, Quat::identity()));
    struct Callback : ProbeCallback {
        Callback(const btCollisionObject& probe, std::vector<SceneObject*>& out, uint32_t mask, bool triggers)
            : ProbeCallback(probe), out(out), mask(mask), triggers(triggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const PhysicsNode* n = PhysicsNode::of(o, -1);
            return PhysicsBody::of(o) || (n && n->accepts(mask, triggers));
        }
        void found(PhysicsNode& n, const btManifoldPoint&, bool) override {
            // A body's compound passed needsCollision() whole, so the shape actually met is judged
            // here.
            if (!n.accepts(mask, triggers)) return;
            // Called once per overlapping contact point, so an object with several colliders or
            // points would otherwise be listed repeatedly. The search is linear in the number of
            // objects found.
            if (std::find(out.begin(), out.end(), n.party.object) == out.end()) out.push_back(n.party.object);
        }
        std::vector<SceneObject*>& out;
        uint32_t mask;
        bool triggers;
    };
    Callback cb(probe_, out, layerMask, hitTriggers);
    world_.contactTest(&probe_, cb);
}

}  // namespace qb
