#pragma once
// The six planes of what a camera sees, taken from its view-projection matrix, for culling bounding
// spheres before they are drawn.
#include <array>

#include "platform/engine/Math.h"
#include "platform/engine/render/Mat4.h"

namespace qb {

class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);

    // False only when the sphere lies wholly outside one plane; a sphere across a corner outside
    // every plane counts as visible, which only costs a draw.
    bool mayContain(Vec3 center, float radius) const;

    struct Plane {
        Vec3 normal;  // unit, pointing inwards
        float offset;
        float distance(Vec3 p) const { return dot(normal, p) + offset; }
    };
    // Left, right, bottom, top, near, far.
    const std::array<Plane, 6>& planes() const { return planes_; }

private:
    std::array<Plane, 6> planes_;
};

}  // namespace qb
