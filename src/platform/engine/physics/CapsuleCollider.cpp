/*
 * Keeps a capsule's radius and height, reports each change through shapeChanged(), and works out
 * the scaled capsule on request.
 */
#include "platform/engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace qb {

void CapsuleCollider::describe(TypeInfo<CapsuleCollider>& t) {
    describeCollider(t);
    t.field("radius", &CapsuleCollider::radius_);
    t.field("height", &CapsuleCollider::height_);
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape(Vec3 s) const {
    ColliderShape out;
    out.kind = ColliderShape::Kind::Capsule;
    // Absolute values keep a mirroring, negative scale from making the sizes negative.
    out.radius = std::fabs(radius_) * std::max(std::fabs(s.x), std::fabs(s.z));
    // With the default sizes, scale (1, 1, 4) gives radius 2, which lifts the height from 2 to 4.
    out.height = std::max(std::fabs(height_ * s.y), 2 * out.radius);
    out.center = scale(center(), s);
    return out;
}

}  // namespace qb
