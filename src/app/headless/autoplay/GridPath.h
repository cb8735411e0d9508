#pragma once
// The shortest walk over a NavGrid: A* on eight neighbours (a diagonal step never squeezes between
// two blocked cells), then pulled straight wherever the grid allows, so the walker turns only where
// an obstacle makes it.
#include <vector>

#include "app/headless/autoplay/NavGrid.h"
#include "platform/engine/Math.h"

namespace qb {

// Waypoints from `from` to `to` in world (x, z), `from` left out, the goal last. A start or goal in
// a blocked cell moves to the nearest free one (a walker spawned against a wall, a goal beside one).
// Empty when no walk joins them.
std::vector<Vec2> findPath(const NavGrid& grid, Vec2 from, Vec2 to);

}  // namespace qb
