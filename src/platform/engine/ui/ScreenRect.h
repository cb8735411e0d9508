#pragma once
// Where a widget lies in the window: its rectangle in its own units (pivot at the origin, y up) and the
// map from those units to window pixels (origin top-left, y down) that its canvas, its parents and every
// rotation and scale on the way make up. A rotated widget stays exact: its corners come out as a quad.
#include <array>
#include <optional>

#include "platform/engine/Math.h"

namespace qb {

struct ScreenRect {
    Vec2 min, max;                   // own units, relative to the pivot
    Vec2 origin;                     // the pivot, in window pixels
    Vec2 axisX{1, 0}, axisY{0, -1};  // window pixels per own unit along own x and own y

    Vec2 size() const { return max - min; }
    Vec2 toWindow(Vec2 local) const { return origin + axisX * local.x + axisY * local.y; }
    // Back into own units; nothing for a widget scaled to nothing.
    std::optional<Vec2> toLocal(Vec2 windowPoint) const;
    // Bottom-left, top-left, top-right, bottom-right, as the widget itself sees them.
    std::array<Vec2, 4> corners() const;
    // Edges count as inside; a widget scaled to nothing contains no point.
    bool contains(Vec2 windowPoint) const;
};

}  // namespace qb
