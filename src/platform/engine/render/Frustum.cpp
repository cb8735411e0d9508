#include "platform/engine/render/Frustum.h"

namespace qb {

Frustum::Frustum(const Mat4& vp) {
    // A point is inside where -w <= x, y, z <= w in clip space: each plane is row 3 ± one other row.
    auto plane = [&](int row, float sign) {
        Vec3 n{vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1),
               vp.at(3, 2) + sign * vp.at(row, 2)};
        float d = vp.at(3, 3) + sign * vp.at(row, 3);
        float len = n.length();
        return len > 0 ? Plane{n / len, d / len} : Plane{n, d};
    };
    planes_ = {plane(0, 1), plane(0, -1), plane(1, 1), plane(1, -1), plane(2, 1), plane(2, -1)};
}

bool Frustum::mayContain(Vec3 center, float radius) const {
    for (const Plane& p : planes_)
        if (p.distance(center) < -radius) return false;
    return true;
}

}  // namespace qb
