/*
 * Answers ray, sweep and depth queries for spheres, capsules and boxes with plain arithmetic. Rays
 * are taken into the shape's own frame, solved there as a fraction of the move, and only the
 * normal is turned back to world space. A capsule sweep or depth test shrinks the capsule to its
 * centre and grows the box instead, so both work from the gap between a point and its clamped
 * copy. Sweeps report through Bullet's callback and drop hits no nearer than its closest so far;
 * nothing is kept between calls.
 */
#include "platform/engine/physics/ClosedFormQueries.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qb {

namespace {

btVector3 grown(const NearbyObject& box, const UprightCapsule& cap) {
    return {box.half.x(), box.half.y() + cap.halfHeight, box.half.z()};
}

// The box point nearest to q, with the box centred on the origin. A q inside comes back unchanged,
// so a zero gap means inside.
btVector3 clampTo(const btVector3& q, const btVector3& half) {
    return {btClamped(q.x(), -half.x(), half.x()), btClamped(q.y(), -half.y(), half.y()),
            btClamped(q.z(), -half.z(), half.z())};
}

// Rays in a shape's own frame: from p along m, fractions of m. Each starts outside its shape.

std::optional<RayTouch> raySphere(const btVector3& p, const btVector3& m, const btVector3& center,
                                  btScalar r) {
    const btVector3 s = p - center;
    // Touching solves a*t*t + 2*b*t + c = 0, b being half the usual linear term. From x = -3
    // moving 4 along x at a unit sphere: a = 16, b = -12, c = 8, so t = (12 - 4) / 16 = 0.5.
    const btScalar a = m.length2(), b = s.dot(m), c = s.length2() - r * r;
    if (b >= 0 || a <= 0) return std::nullopt;
    const btScalar disc = b * b - a * c;
    if (disc < 0) return std::nullopt;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return std::nullopt;
    return RayTouch{t, (s + m * t) / r};
}

// A capsule is its cylinder and its two end spheres: the ray enters it where it first enters one.
std::optional<RayTouch> rayCapsule(const btVector3& p, const btVector3& m, btScalar r, btScalar hh) {
    std::optional<RayTouch> best = raySphere(p, m, {0, hh, 0}, r);
    auto keep = [&](std::optional<RayTouch> t) {
        if (t && (!best || t->fraction < best->fraction)) best = t;
    };
    keep(raySphere(p, m, {0, -hh, 0}, r));
    // The cylinder is solved in x and z alone, as if endless. A start above a cap but within the
    // radius has c below 0, which makes t negative, so only the spheres can count there.
    const btScalar a = m.x() * m.x() + m.z() * m.z();
    const btScalar b = p.x() * m.x() + p.z() * m.z();
    const btScalar c = p.x() * p.x() + p.z() * p.z() - r * r;
    const btScalar disc = b * b - a * c;
    if (a > SIMD_EPSILON && b < 0 && disc >= 0) {
        const btScalar t = (-b - std::sqrt(disc)) / a;
        const btScalar y = p.y() + m.y() * t;
        if (t >= 0 && t <= 1 && btFabs(y) <= hh)
            keep(RayTouch{t, btVector3(p.x() + m.x() * t, 0, p.z() + m.z() * t) / r});
    }
    return best;
}

std::optional<RayTouch> rayBox(const btVector3& p, const btVector3& m, const btVector3& half) {
    // The ray is inside the box while it is between both faces on every axis: from the latest
    // entry to the earliest exit. The axis entered last gives the face that was hit.
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(m[i]) < SIMD_EPSILON) {
            // Parallel to these faces, the ray stays outside them for good or never crosses them;
            // dividing by m[i] would be meaningless.
            if (btFabs(p[i]) > half[i]) return std::nullopt;
            continue;
        }
        btScalar near = (-half[i] - p[i]) / m[i], far = (half[i] - p[i]) / m[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
        if (enter > leave) return std::nullopt;
    }
    if (axis < 0 || enter < 0 || enter > 1) return std::nullopt;
    btVector3 n(0, 0, 0);
    n[axis] = m[axis] > 0 ? -1 : 1;
    return RayTouch{enter, n};
}

}  // namespace

bool closedFormRay(const btVector3& from, const btVector3& to, const btCollisionObject& o,
                   std::optional<RayTouch>& hit) {
    hit.reset();
    const btCollisionShape* s = o.getCollisionShape();
    const btTransform& pose = o.getWorldTransform();
    const btVector3 p = pose.invXform(from);
    // A vector times the basis applies the inverse rotation, with no translation. Lengths are
    // kept, so fractions hold in both frames.
    const btVector3 m = (to - from) * pose.getBasis();
    switch (s->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar r = static_cast<const btSphereShape*>(s)->getRadius();
            if (p.length2() > r * r) hit = raySphere(p, m, {0, 0, 0}, r);
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCapsuleShape*>(s);
            if (c->getUpAxis() != 1) return false;
            btScalar r = c->getRadius(), hh = c->getHalfHeight();
            btVector3 axisPoint(0, btClamped(p.y(), -hh, hh), 0);
            if ((p - axisPoint).length2() > r * r) hit = rayCapsule(p, m, r, hh);
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 half = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            bool inside = btFabs(p.x()) <= half.x() && btFabs(p.y()) <= half.y() && btFabs(p.z()) <= half.z();
            if (!inside) hit = rayBox(p, m, half);
            break;
        }
        default:
            return false;
    }
    if (hit) hit->normal = pose.getBasis() * hit->normal;
    return true;
}

void sweepCapsuleBox(const btVector3& from, const btVector3& to, const UprightCapsule& cap,
                     const NearbyObject& box, btCollisionWorld::ConvexResultCallback& cb) {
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
        // How fast the distance changes per unit of t, negative when closing in.
        btScalar slope = dist > SIMD_EPSILON ? gap.dot(m) / dist : -1;
        // Touching or inside: a hit only for a mover heading in.
        if (dist - cap.radius <= kTouch) {
            if (dist <= SIMD_EPSILON || slope >= 0) return;
            break;
        }
        // The distance is convex in t, so once it stops falling it cannot fall again. Running out
        // of iterations also counts as a miss.
        if (slope >= 0 || i == kIterations) return;
        // With radius 0.5, a gap of 2.5 and a slope of -4, t grows by 2 / 4 = 0.5. As t never
        // passes the first touch, reaching the callback's closest fraction rules out a nearer hit.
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

// The result is the radius less the distance, so it is positive only in overlap: radius 0.5 gives
// 0.2 at distance 0.3 and -0.3 at 0.8.
btScalar capsuleBoxDepth(const btVector3& center, const UprightCapsule& cap, const NearbyObject& box,
                         btVector3& out) {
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
        // Depths to the faces of 0.3, 1.3 and 1 pick x; with radius 0.5 the way out is 0.8 along
        // x.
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

void sweepSpheres(const btVector3& from, const btVector3& m, btScalar radius, const NearbyObject& other,
                  btCollisionWorld::ConvexResultCallback& cb) {
    btVector3 s = from - other.origin;
    btScalar sum = radius + other.radius;
    btScalar a = m.length2(), b = s.dot(m), c = s.length2() - sum * sum;
    // Only a mover heading into the other sphere can hit it.
    if (b >= 0 || a <= 0) return;
    // Spheres already overlapping and closing in hit at once, at fraction 0.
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

}  // namespace qb
