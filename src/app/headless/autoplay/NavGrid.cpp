/*
 * Keeps one blocked flag per square cell and answers the geometric questions a path search asks of
 * it. Obstacles are stamped in by measuring from cell centres to turned rectangles, and blocking
 * only ever adds, so the order of the stamping calls does not matter. Conversions between world
 * points and cells do not check bounds; the blocked test does that by treating outside cells as
 * blocked. Sight lines and free-cell searches go through that test, so they need no bounds checks
 * of their own.
 */
#include "app/headless/autoplay/NavGrid.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

float dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

// Measures in the rectangle's own axes, so the turn drops out. With half sizes 2 and 1, an
// unturned axis and p at (5, 5) from the centre, the excesses are 3 and 4 and the distance is 5.
float distanceTo(const Footprint& f, Vec2 p) {
    const Vec2 d = p - f.centre;
    const float outX = std::max(std::fabs(dot2(d, f.axis)) - f.halfSize.x, 0.0f);
    const float outZ = std::max(std::fabs(dot2(d, {-f.axis.y, f.axis.x})) - f.halfSize.y, 0.0f);
    return std::sqrt(outX * outX + outZ * outZ);
}

// Sizes round up so the far edge is covered: 10.2 m in 0.5 m cells gives 21. An empty or reversed
// range still yields one cell.
NavGrid::NavGrid(Vec2 min, Vec2 max, float cellSize)
    : origin_(min),
      cellSize_(cellSize),
      width_(std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cellSize)))),
      depth_(std::max(1, static_cast<int>(std::ceil((max.y - min.y) / cellSize)))),
      blocked_(static_cast<size_t>(width_) * static_cast<size_t>(depth_), 0) {}

// The inverse of index(): with a width of 10, index 23 is x 3, z 2.
NavGrid::Cell NavGrid::cellOf(size_t index) const {
    return {static_cast<int>(index % static_cast<size_t>(width_)),
            static_cast<int>(index / static_cast<size_t>(width_))};
}

// Floor, not a plain cast, which rounds toward zero: a point 0.3 cells before the origin must land
// in cell -1, outside, not in cell 0.
NavGrid::Cell NavGrid::cellAt(Vec2 p) const {
    return {static_cast<int>(std::floor((p.x - origin_.x) / cellSize_)),
            static_cast<int>(std::floor((p.y - origin_.y) / cellSize_))};
}

Vec2 NavGrid::centreOf(Cell c) const {
    return {origin_.x + (static_cast<float>(c.x) + 0.5f) * cellSize_,
            origin_.y + (static_cast<float>(c.z) + 0.5f) * cellSize_};
}

void NavGrid::block(const Footprint& f, float grow) {
    const Vec2 ax = f.axis;
    const Vec2 az{-ax.y, ax.x};
    // Half the extent of the turned rectangle along world x, so only cells near it are tested. At
    // 45° with half sizes 2 and 1 and grow 0.5, it is 1.41 + 0.71 + 0.5 = 2.62.
    const float reachX = std::fabs(ax.x) * f.halfSize.x + std::fabs(az.x) * f.halfSize.y + grow;
    const float reachZ = std::fabs(ax.y) * f.halfSize.x + std::fabs(az.y) * f.halfSize.y + grow;
    const Cell lo = cellAt({f.centre.x - reachX, f.centre.y - reachZ});
    const Cell hi = cellAt({f.centre.x + reachX, f.centre.y + reachZ});
    for (int z = std::max(lo.z, 0); z <= std::min(hi.z, depth_ - 1); ++z)
        for (int x = std::max(lo.x, 0); x <= std::min(hi.x, width_ - 1); ++x) {
            // By the distance from the rectangle, so the grown corners are round.
            if (distanceTo(f, centreOf({x, z})) <= grow) blocked_[index({x, z})] = 1;
        }
}

void NavGrid::blockDisc(Vec2 centre, float radius) {
    // A footprint of zero size is a point, so growing it by the radius gives a disc.
    block({centre, {1, 0}, {0, 0}}, radius);
}

// Coverage is gathered from all footprints before anything is blocked, since a cell missed by one
// may lie under another. An empty cover blocks the whole grid.
void NavGrid::blockUncovered(const std::vector<Footprint>& cover, float grow) {
    std::vector<uint8_t> covered(blocked_.size(), 0);
    for (const Footprint& f : cover) {
        const Vec2 az{-f.axis.y, f.axis.x};
        const float reachX = std::fabs(f.axis.x) * f.halfSize.x + std::fabs(az.x) * f.halfSize.y;
        const float reachZ = std::fabs(f.axis.y) * f.halfSize.x + std::fabs(az.y) * f.halfSize.y;
        const Cell lo = cellAt({f.centre.x - reachX, f.centre.y - reachZ});
        const Cell hi = cellAt({f.centre.x + reachX, f.centre.y + reachZ});
        for (int z = std::max(lo.z, 0); z <= std::min(hi.z, depth_ - 1); ++z)
            for (int x = std::max(lo.x, 0); x <= std::min(hi.x, width_ - 1); ++x)
                if (distanceTo(f, centreOf({x, z})) <= 0) covered[index({x, z})] = 1;
    }
    // Grown from the edge cells of what is uncovered only: its inside is blocked anyway.
    const int reach = static_cast<int>(std::ceil(grow / cellSize_));
    // The reach is only a bound in whole cells, and the squared distance below decides: with grow
    // 1 and 0.4 m cells it is 3, yet a cell 3 away is 1.2 m off and stays free.
    for (int z = 0; z < depth_; ++z)
        for (int x = 0; x < width_; ++x) {
            if (covered[index({x, z})]) continue;
            blocked_[index({x, z})] = 1;
            bool edge = false;
            // An edge cell is an uncovered one with a covered cell among its eight neighbours.
            // Neighbours off the grid do not count, and the inside test must come first to keep
            // the index valid.
            for (int dz = -1; dz <= 1 && !edge; ++dz)
                for (int dx = -1; dx <= 1 && !edge; ++dx)
                    edge = inside({x + dx, z + dz}) && covered[index({x + dx, z + dz})];
            if (!edge) continue;
            for (int dz = -reach; dz <= reach; ++dz)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const Cell n{x + dx, z + dz};
                    if (inside(n) &&
                        static_cast<float>(dx * dx + dz * dz) * cellSize_ * cellSize_ <= grow * grow)
                        blocked_[index(n)] = 1;
                }
        }
}

// Both ends are sampled too, so a line that starts or ends in a blocked cell is not clear. Equal
// points still give one step, which avoids dividing by zero.
bool NavGrid::clearLine(Vec2 a, Vec2 b) const {
    const Vec2 d = b - a;
    const float length = std::sqrt(dot2(d, d));
    // A quarter cell apart: no blocked cell fits between two samples.
    const int samples = std::max(1, static_cast<int>(std::ceil(length / (cellSize_ * 0.25f))));
    for (int i = 0; i <= samples; ++i)
        if (blocked(cellAt(a + d * (static_cast<float>(i) / static_cast<float>(samples))))) return false;
    return true;
}

// Ring 0 is c itself, so a free cell is returned unchanged. c may lie outside the grid, as long as
// the rings reach back into it.
std::optional<NavGrid::Cell> NavGrid::nearestFree(Cell c, int maxRing) const {
    for (int ring = 0; ring <= maxRing; ++ring) {
        std::optional<Cell> best;
        int bestDistance = 0;
        for (int dz = -ring; dz <= ring; ++dz)
            for (int dx = -ring; dx <= ring; ++dx) {
                // Skips the inside of the square, which smaller rings have already searched.
                if (std::max(std::abs(dx), std::abs(dz)) != ring) continue;
                const Cell n{c.x + dx, c.z + dz};
                const int distance = dx * dx + dz * dz;
                // Within a ring the smaller straight distance wins, so a side cell at (2, 0) beats
                // a corner at (2, 2), 4 against 8. Ties keep the first one scanned.
                if (!blocked(n) && (!best || distance < bestDistance)) {
                    best = n;
                    bestDistance = distance;
                }
            }
        if (best) return best;
    }
    return std::nullopt;
}

}  // namespace qb
