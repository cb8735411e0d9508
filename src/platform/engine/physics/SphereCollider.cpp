/*
 * Scales the stored radius and centre into the sphere shape that physics uses, and passes radius
 * edits on through shapeChanged.
 */
#include "platform/engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace qb {

void SphereCollider::describe(TypeInfo<SphereCollider>& t) {
    describeCollider(t);
    t.field("radius", &SphereCollider::radius_);
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

ColliderShape SphereCollider::shape(Vec3 s) const {
    ColliderShape out;
    out.kind = ColliderShape::Kind::Sphere;
    // Absolute values keep a mirrored scale positive: radius 0.5 under (1, -3, 2) gives 1.5.
    out.radius = std::fabs(radius_) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    out.center = scale(center(), s);
    return out;
}

}  // namespace qb
