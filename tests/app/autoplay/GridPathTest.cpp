// The walking grid and the paths planned over it: round walls, never through a grown margin, and
// sensible ends when the start or the goal lies in one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/headless/autoplay/GridPath.h"
#include "app/headless/autoplay/NavGrid.h"

namespace qb {
namespace {

constexpr float kCell = 0.5f;

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Every leg of the walk from `from` crosses free cells only; returns the walk's length.
float checkWalk(const NavGrid& grid, Vec2 from, const std::vector<Vec2>& walk) {
    float total = 0;
    Vec2 at = from;
    for (Vec2 w : walk) {
        EXPECT_TRUE(grid.clearLine(at, w)) << "leg (" << at.x << ", " << at.y << ") to (" << w.x << ", "
                                           << w.y << ") crosses a blocked cell";
        total += length(w - at);
        at = w;
    }
    return total;
}

TEST(NavGridTest, GrownFootprintsBlockRoundedRectangles) {
    // Fine cells, so a cell's centre stands close to the point tested.
    NavGrid grid({0, 0}, {20, 20}, 0.1f);
    // A 4 × 2 rectangle turned 45°, grown by 1 m.
    const float c = std::sqrt(0.5f);
    const Vec2 centre{10, 10}, ownX{c, -c}, ownZ{c, c};
    grid.block({centre, ownX, {2, 1}}, 1);
    struct Case {
        float x, z;  // in the rectangle's own axes
        bool blocked;
    } cases[] = {
        {0, 0, true},
        // 2 m half length, 1 m half width, each grown by 1 m.
        {2.9f, 0, true},
        {3.2f, 0, false},
        {0, -1.9f, true},
        {0, -2.2f, false},
        // The grown corners are round: 0.6 m past both sides is inside, 0.85 m past both is not.
        {2.6f, 1.6f, true},
        {2.85f, 1.85f, false},
        // Where its upright bounds have a corner, the turned rectangle is far off.
        {0, 3.9f, false},
    };
    for (const Case& k : cases) {
        const Vec2 p = centre + ownX * k.x + ownZ * k.z;
        EXPECT_EQ(grid.blocked(grid.cellAt(p)), k.blocked)
            << "at (" << k.x << ", " << k.z << ") in its own axes";
    }
    EXPECT_TRUE(grid.blocked({-1, 3})) << "outside the grid counts as blocked";
    EXPECT_TRUE(grid.blocked({grid.width(), 3}));
}

TEST(GridPathTest, WalksRoundAWallBetweenStartAndGoal) {
    NavGrid grid({0, 0}, {30, 30}, kCell);
    // A wall 12 m long across the straight line from start to goal, grown by 1 m.
    grid.block({{15, 15}, {1, 0}, {0.5f, 6}}, 1);
    const Vec2 from{5, 15}, to{25, 15};
    EXPECT_FALSE(grid.clearLine(from, to));
    const std::vector<Vec2> walk = findPath(grid, from, to);
    ASSERT_GE(walk.size(), 2u) << "the walk turns at an end of the wall";
    EXPECT_EQ(walk.back(), to);
    const float total = checkWalk(grid, from, walk);
    // Round an end: at least the two legs to a point 7 m off the line, at most a little more.
    const float round = 2 * std::sqrt(10.0f * 10.0f + 7.0f * 7.0f);
    EXPECT_GE(total, round - 0.5f);
    EXPECT_LE(total, round + 2.5f);
}

TEST(GridPathTest, OpenGroundIsOneStraightLeg) {
    NavGrid grid({0, 0}, {30, 30}, kCell);
    grid.block({{25, 25}, {1, 0}, {1, 1}}, 1);
    const std::vector<Vec2> walk = findPath(grid, {2, 3}, {20, 11});
    ASSERT_EQ(walk.size(), 1u);
    EXPECT_EQ(walk[0], Vec2(20, 11));
}

TEST(GridPathTest, AGoalWalledInHasNoWalk) {
    NavGrid grid({0, 0}, {30, 30}, kCell);
    for (const Footprint& f :
         {Footprint{{15, 10}, {1, 0}, {6, 0.5f}}, Footprint{{15, 20}, {1, 0}, {6, 0.5f}},
          Footprint{{10, 15}, {1, 0}, {0.5f, 6}}, Footprint{{20, 15}, {1, 0}, {0.5f, 6}}})
        grid.block(f, 0.5f);
    EXPECT_TRUE(findPath(grid, {3, 3}, {15, 15}).empty());
}

TEST(GridPathTest, EndsInAMarginMoveToTheNearestFreeCell) {
    NavGrid grid({0, 0}, {30, 30}, kCell);
    // 4 m wide across x, 10 m deep along z, grown by 1 m.
    grid.block({{15, 15}, {1, 0}, {2, 5}}, 1);
    // Starting within the grown margin, 2.5 m from the block's centre: the walk leaves it first.
    const Vec2 from{12.5f, 15};
    const std::vector<Vec2> out = findPath(grid, from, {3, 15});
    ASSERT_FALSE(out.empty());
    EXPECT_FALSE(grid.blocked(grid.cellAt(out.front())));
    EXPECT_LT(length(out.front() - from), 1.0f);
    checkWalk(grid, out.front(), std::vector<Vec2>(out.begin() + 1, out.end()));
    // A goal inside the block: the walk ends just outside its nearest side.
    const Vec2 goal{15, 15};
    const std::vector<Vec2> in = findPath(grid, {3, 15}, goal);
    ASSERT_FALSE(in.empty());
    EXPECT_FALSE(grid.blocked(grid.cellAt(in.back())));
    EXPECT_LT(length(in.back() - goal), 3.6f);
    checkWalk(grid, {3, 15}, in);
}

}  // namespace
}  // namespace qb
