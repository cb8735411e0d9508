/*
 * Plans a walk in two stages: a cell-by-cell A* search over the grid, then a pass that drops the
 * cells a straight line can skip. Start and goal are first moved to free cells, because the search
 * never tests its own start. The search works on flat cell indices, and the result is turned back
 * into world points before it is straightened. Each failure, whether no free cell or no route,
 * comes back as an empty list.
 */
#include "app/headless/autoplay/GridPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace qb {

namespace {

// How far (in cells) a blocked start or goal looks for a free cell.
constexpr int kFreeSearchRing = 16;
// The length of a diagonal step, the square root of two, with a straight step as 1.
constexpr float kDiagonal = 1.41421356f;

// The length of the walk on an empty grid: for 5 cells across and 2 deep, 5 + 0.414 * 2 = 5.83.
// Obstacles can only lengthen that, so the estimate does not steer the search away from the
// shortest route.
float octile(NavGrid::Cell a, NavGrid::Cell b) {
    const float dx = static_cast<float>(std::abs(a.x - b.x));
    const float dz = static_cast<float>(std::abs(a.z - b.z));
    return std::max(dx, dz) + (kDiagonal - 1) * std::min(dx, dz);
}

// Cell indices from start to goal, or none.
std::vector<size_t> search(const NavGrid& grid, NavGrid::Cell start, NavGrid::Cell goal) {
    const size_t cells = static_cast<size_t>(grid.width()) * static_cast<size_t>(grid.depth());
    std::vector<float> cost(cells, std::numeric_limits<float>::infinity());
    std::vector<int64_t> cameFrom(cells, -1);
    std::vector<uint8_t> closed(cells, 0);
    using Entry = std::pair<float, size_t>;
    // std::greater puts the smallest estimated total on top; equal totals go by the lower cell
    // index, so results are repeatable.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const size_t startIndex = grid.index(start), goalIndex = grid.index(goal);
    cost[startIndex] = 0;
    open.push({octile(start, goal), startIndex});
    while (!open.empty()) {
        const size_t at = open.top().second;
        open.pop();
        // A cell is pushed again whenever a cheaper way to it turns up, so outdated entries remain
        // in the queue and are dropped here.
        if (closed[at]) continue;
        closed[at] = 1;
        if (at == goalIndex) break;
        const NavGrid::Cell c = grid.cellOf(at);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dz) continue;
                const NavGrid::Cell n{c.x + dx, c.z + dz};
                if (grid.blocked(n)) continue;
                // Both cells beside a diagonal step must be free, or the walker would cut the
                // corner of an obstacle.
                if (dx && dz && (grid.blocked({c.x + dx, c.z}) || grid.blocked({c.x, c.z + dz}))) continue;
                const size_t ni = grid.index(n);
                const float step = cost[at] + (dx && dz ? kDiagonal : 1.0f);
                if (closed[ni] || step >= cost[ni]) continue;
                cost[ni] = step;
                cameFrom[ni] = static_cast<int64_t>(at);
                open.push({step + octile(n, goal), ni});
            }
    }
    if (!closed[goalIndex]) return {};
    std::vector<size_t> cellsOnPath;
    // The start keeps -1 in cameFrom, which ends the walk back from the goal.
    for (int64_t i = static_cast<int64_t>(goalIndex); i >= 0; i = cameFrom[static_cast<size_t>(i)])
        cellsOnPath.push_back(static_cast<size_t>(i));
    std::reverse(cellsOnPath.begin(), cellsOnPath.end());
    return cellsOnPath;
}

}  // namespace

std::vector<Vec2> findPath(const NavGrid& grid, Vec2 from, Vec2 to) {
    const auto start = grid.nearestFree(grid.cellAt(from), kFreeSearchRing);
    const auto goal = grid.nearestFree(grid.cellAt(to), kFreeSearchRing);
    if (!start || !goal) return {};
    const std::vector<size_t> cells = search(grid, *start, *goal);
    if (cells.empty()) return {};

    // The corners of the walk: from each one, on to the farthest point still in plain view.
    std::vector<Vec2> points;
    points.reserve(cells.size() + 1);
    // The exact position is kept when its cell is free, so the walker is not sent back to a cell
    // centre first.
    points.push_back(grid.blocked(grid.cellAt(from)) ? grid.centreOf(*start) : from);
    for (size_t i = 1; i < cells.size(); ++i) points.push_back(grid.centreOf(grid.cellOf(cells[i])));
    points.push_back(*goal == grid.cellAt(to) ? to : grid.centreOf(*goal));

    std::vector<Vec2> waypoints;
    // A start moved out of a blocked cell becomes the first waypoint, because the walker has to
    // get there before the rest of the path holds.
    if (points.front() != from) waypoints.push_back(points.front());
    for (size_t anchor = 0; anchor + 1 < points.size();) {
        // The next point is taken without a sight test, so the anchor advances on each round and
        // the loop ends. With start and goal in one cell, the result is just the goal.
        size_t next = anchor + 1;
        while (next + 1 < points.size() && grid.clearLine(points[anchor], points[next + 1])) ++next;
        waypoints.push_back(points[next]);
        anchor = next;
    }
    return waypoints;
}

}  // namespace qb
