#pragma once
// A walking grid over the ground plane for the autoplay bot: square cells in world (x, z), blocked
// where an obstacle's footprint, grown by the walker's clearance, covers the cell's centre. Cells
// outside the grid count as blocked, so a path never leaves it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"

namespace qb {

// An obstacle's footprint on the ground: a rectangle turned about the vertical axis, in world x, z.
struct Footprint {
    Vec2 centre;
    Vec2 axis{1, 0};  // unit length: the rectangle's own x axis; its own z axis is this turned by 90°
    Vec2 halfSize;    // along its own x and z axes
};

// How far p lies outside the footprint (0 inside it).
float distanceTo(const Footprint& f, Vec2 p);

class NavGrid {
public:
    struct Cell {
        int x = 0, z = 0;
        constexpr bool operator==(const Cell&) const = default;
    };

    // Covers [min, max] (world x, z) with cells of cellSize metres, all free.
    NavGrid(Vec2 min, Vec2 max, float cellSize);

    int width() const { return width_; }
    int depth() const { return depth_; }
    float cellSize() const { return cellSize_; }
    bool inside(Cell c) const { return c.x >= 0 && c.z >= 0 && c.x < width_ && c.z < depth_; }
    size_t index(Cell c) const { return static_cast<size_t>(c.z) * static_cast<size_t>(width_) + c.x; }
    Cell cellOf(size_t index) const;
    // The cell holding that point; it may lie outside the grid.
    Cell cellAt(Vec2 p) const;
    Vec2 centreOf(Cell c) const;
    bool blocked(Cell c) const { return !inside(c) || blocked_[index(c)] != 0; }

    // Blocks every cell whose centre lies within `grow` metres of the footprint.
    void block(const Footprint& f, float grow);
    void blockDisc(Vec2 centre, float radius);
    // Blocks every cell whose centre no footprint covers, and those within `grow` of such a cell.
    void blockUncovered(const std::vector<Footprint>& cover, float grow);

    // Whether the straight segment from a to b crosses free cells only.
    bool clearLine(Vec2 a, Vec2 b) const;
    // The free cell nearest to c, searching rings up to maxRing cells out.
    std::optional<Cell> nearestFree(Cell c, int maxRing) const;

private:
    Vec2 origin_;
    float cellSize_;
    int width_, depth_;
    std::vector<uint8_t> blocked_;
};

}  // namespace qb
