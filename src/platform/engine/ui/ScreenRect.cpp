/*
 * Maps a widget's rectangle to window pixels and back. contains() takes the point into the
 * widget's own units first, so a plain comparison with min and max holds for a rotated widget too.
 */
#include "platform/engine/ui/ScreenRect.h"

namespace qb {

std::array<Vec2, 4> ScreenRect::corners() const {
    return {toWindow(min), toWindow({min.x, max.y}), toWindow(max), toWindow({max.x, min.y})};
}

std::optional<Vec2> ScreenRect::toLocal(Vec2 p) const {
    float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (det == 0.0f) return std::nullopt;
    // Cramer's rule on the two axes.
    Vec2 d = p - origin;
    // With axes {2, 0} and {0, -2}, det is -4, and d = {10, -6} comes back as {5, 3}.
    return Vec2{(d.x * axisY.y - axisY.x * d.y) / det, (axisX.x * d.y - d.x * axisX.y) / det};
}

bool ScreenRect::contains(Vec2 p) const {
    std::optional<Vec2> l = toLocal(p);
    return l && l->x >= min.x && l->x <= max.x && l->y >= min.y && l->y <= max.y;
}

}  // namespace qb
