#pragma once
// Cubic Bézier curves of four control points; t is clamped to [0, 1].
#include "platform/engine/Math.h"

namespace qb {

struct Bezier {
    static Vec3 GetPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
    static Vec3 GetFirstDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
};

}  // namespace qb
