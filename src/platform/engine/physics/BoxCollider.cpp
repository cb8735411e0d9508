/*
 * Turns the box's size and the object's scale into half-extents and a centre for the collision
 * shape.
 */
#include "platform/engine/physics/BoxCollider.h"

#include <cmath>

namespace qb {

void BoxCollider::describe(TypeInfo<BoxCollider>& t) {
    describeCollider(t);
    t.field("size", &BoxCollider::size_);
}

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    shapeChanged();
}

ColliderShape BoxCollider::shape(Vec3 s) const {
    ColliderShape out;
    out.kind = ColliderShape::Kind::Box;
    // fabs keeps extents positive under mirroring: size 2 at scale -3 gives 3.
    out.halfExtents = {std::fabs(size_.x * s.x) / 2, std::fabs(size_.y * s.y) / 2,
                       std::fabs(size_.z * s.z) / 2};
    out.center = scale(center(), s);
    return out;
}

}  // namespace qb
