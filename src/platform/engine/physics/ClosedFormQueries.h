#pragma once
// Physics internals: queries between simple shapes worked out in closed form, answering as Bullet's
// general convex tests would (fractions, normals facing the mover, points on the other shape) at a
// fraction of their cost. Only physics .cpp files include it.
#include <btBulletDynamicsCommon.h>

#include <optional>

#include "platform/engine/physics/NearbyObject.h"

namespace qb {

// An upright capsule (a sphere has no cylinder) against a box that is not turned: the box grown by
// the cylinder's half height along y meets the capsule where it comes within the radius of the
// capsule's centre, so those queries reduce to a point and that grown box.
struct UprightCapsule {
    btScalar radius = 0;
    btScalar halfHeight = 0;
};

// Whether the shape is a sphere or a capsule along y, and its measures. Inline, as the next one: a
// character's move asks both for each of its sweeps.
inline bool uprightCapsule(const btCollisionShape* s, UprightCapsule& out) {
    if (s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        out = {static_cast<const btSphereShape*>(s)->getRadius(), 0};
        return true;
    }
    if (s->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    auto* c = static_cast<const btCapsuleShape*>(s);
    if (c->getUpAxis() != 1) return false;
    // Along y, its radius is its x measure and its half height its y one.
    const btVector3& measures = c->getImplicitShapeDimensions();
    out = {measures.x(), measures.y()};
    return true;
}

// The bounds of a character's shape at a centre: its own arithmetic for an upright capsule, which
// Bullet's virtual getAabb would work out from a rotation matrix.
inline void characterBounds(const btCollisionShape* shape, const UprightCapsule* cap, const btVector3& center,
                            btVector3& lo, btVector3& hi) {
    if (!cap) {
        shape->getAabb(btTransform(btQuaternion::getIdentity(), center), lo, hi);
        return;
    }
    const btVector3 extent(cap->radius, cap->radius + cap->halfHeight, cap->radius);
    lo = center - extent;
    hi = center + extent;
}

// The capsule swept from `from` to `to` against the box, reported to `cb` as Bullet's sweep would.
// The distance from a point moving on a line to a box is convex in time, so Newton's method from
// the start reaches the first touch from below without passing it.
void sweepCapsuleBox(const btVector3& from, const btVector3& to, const UprightCapsule& cap,
                     const NearbyObject& box, btCollisionWorld::ConvexResultCallback& cb);

// How deep the capsule at `center` is in the box, and which way is out of it; 0 when apart.
btScalar capsuleBoxDepth(const btVector3& center, const UprightCapsule& cap, const NearbyObject& box,
                         btVector3& out);

// A sphere swept from `from` by `move` against a sphere object, reported to `cb` as Bullet's sweep
// would: the fraction of the way, the normal on the object facing the mover, the point on it. (The
// move rather than its end, as one sweep asks it of each sphere around.)
void sweepSpheres(const btVector3& from, const btVector3& move, btScalar radius, const NearbyObject& other,
                  btCollisionWorld::ConvexResultCallback& cb);

struct RayTouch {
    btScalar fraction = 0;  // of the way from `from` to `to`
    btVector3 normal;       // on the object, facing the ray
};

// A ray from `from` to `to` against a sphere, a capsule or a box, however turned, of its own (no
// compound): false when the object's shape is none of those. Otherwise `hit` is where the ray first
// enters it, or empty; a ray starting inside misses, as Bullet's does.
bool closedFormRay(const btVector3& from, const btVector3& to, const btCollisionObject& o,
                   std::optional<RayTouch>& hit);

}  // namespace qb
