#include "platform/kits/indicator/IndicatorPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

IndicatorPlacement IndicatorPlacement::of(Vec3 v, float projX, float projY, float nearClip, Vec2 half,
                                          float inset) {
    IndicatorPlacement out;
    // The projected point times the depth: it keeps the object's side of the view even behind the
    // camera, where dividing by a negative depth would mirror it through the centre.
    Vec2 d{projX * v.x, projY * v.y};
    if (v.z > nearClip) {
        const Vec2 ndc = d / v.z;
        if (std::fabs(ndc.x) <= 1 && std::fabs(ndc.y) <= 1) {
            out.onScreen = true;
            out.point = scale(ndc, half);
            return out;
        }
    }
    // Straight behind the camera every way is as good: point down, where a turn would bring it.
    if (d.x == 0 && d.y == 0) d = {0, -1};
    const Vec2 dir = scale(d, half);
    const Vec2 edge{std::max(half.x - inset, 0.0f), std::max(half.y - inset, 0.0f)};
    constexpr float kNone = std::numeric_limits<float>::max();
    const float tx = dir.x != 0 ? edge.x / std::fabs(dir.x) : kNone;
    const float ty = dir.y != 0 ? edge.y / std::fabs(dir.y) : kNone;
    out.point = dir * std::min(tx, ty);
    out.angle = std::atan2(dir.y, dir.x) / kDeg2Rad;
    return out;
}

}  // namespace qb
