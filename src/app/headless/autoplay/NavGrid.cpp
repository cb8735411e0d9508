#include "app/headless/autoplay/NavGrid.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

float dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

NavGrid::NavGrid(Vec2 min, Vec2 max, float cellSize)
    : origin_(min),
      cellSize_(cellSize),
      width_(std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cellSize)))),
      depth_(std::max(1, static_cast<int>(std::ceil((max.y - min.y) / cellSize)))),
      blocked_(static_cast<size_t>(width_) * static_cast<size_t>(depth_), 0) {}

NavGrid::Cell NavGrid::cellOf(size_t index) const {
    return {static_cast<int>(index % static_cast<size_t>(width_)),
            static_cast<int>(index / static_cast<size_t>(width_))};
}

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
    const float reachX = std::fabs(ax.x) * f.halfSize.x + std::fabs(az.x) * f.halfSize.y + grow;
    const float reachZ = std::fabs(ax.y) * f.halfSize.x + std::fabs(az.y) * f.halfSize.y + grow;
    const Cell lo = cellAt({f.centre.x - reachX, f.centre.y - reachZ});
    const Cell hi = cellAt({f.centre.x + reachX, f.centre.y + reachZ});
    for (int z = std::max(lo.z, 0); z <= std::min(hi.z, depth_ - 1); ++z)
        for (int x = std::max(lo.x, 0); x <= std::min(hi.x, width_ - 1); ++x) {
            const Vec2 d = centreOf({x, z}) - f.centre;
            // Distance from the rectangle, so the grown corners are round.
            const float outX = std::max(std::fabs(dot2(d, ax)) - f.halfSize.x, 0.0f);
            const float outZ = std::max(std::fabs(dot2(d, az)) - f.halfSize.y, 0.0f);
            if (outX * outX + outZ * outZ <= grow * grow) blocked_[index({x, z})] = 1;
        }
}

void NavGrid::blockDisc(Vec2 centre, float radius) {
    block({centre, {1, 0}, {0, 0}}, radius);
}

bool NavGrid::clearLine(Vec2 a, Vec2 b) const {
    const Vec2 d = b - a;
    const float length = std::sqrt(dot2(d, d));
    // A quarter cell apart: no blocked cell fits between two samples.
    const int samples = std::max(1, static_cast<int>(std::ceil(length / (cellSize_ * 0.25f))));
    for (int i = 0; i <= samples; ++i)
        if (blocked(cellAt(a + d * (static_cast<float>(i) / static_cast<float>(samples))))) return false;
    return true;
}

std::optional<NavGrid::Cell> NavGrid::nearestFree(Cell c, int maxRing) const {
    for (int ring = 0; ring <= maxRing; ++ring) {
        std::optional<Cell> best;
        int bestDistance = 0;
        for (int dz = -ring; dz <= ring; ++dz)
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != ring) continue;
                const Cell n{c.x + dx, c.z + dz};
                const int distance = dx * dx + dz * dz;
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
