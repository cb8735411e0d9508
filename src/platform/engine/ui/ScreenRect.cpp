#include "platform/engine/ui/ScreenRect.h"

namespace qb {

std::array<Vec2, 4> ScreenRect::corners() const {
    return {toWindow(min), toWindow({min.x, max.y}), toWindow(max), toWindow({max.x, min.y})};
}

bool ScreenRect::contains(Vec2 p) const {
    float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (det == 0.0f) return false;
    // Back into own units by Cramer's rule on the two axes.
    Vec2 d = p - origin;
    float x = (d.x * axisY.y - axisY.x * d.y) / det;
    float y = (axisX.x * d.y - d.x * axisX.y) / det;
    return x >= min.x && x <= max.x && y >= min.y && y <= max.y;
}

}  // namespace qb
