/*
 * Flies a bare point through a physics world by feeding each position FlyingSteering returns into
 * its next step, with no scene object being moved. The main test runs a table of wall layouts, all
 * built in one world before it starts and spaced far apart, and gives each flight a steering
 * object of its own. A flight passes if it comes to rest at its goal without ever entering a wall.
 * The other tests cover a roof below, a step of zero time and an object the steering is told to
 * ignore.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../engine/physics/PhysicsFixture.h"
#include "platform/kits/enemy/FlyingSteering.h"

namespace qb::test {
namespace {

struct Wall {
    Vec3 center;
    Vec3 size;
    // The comparison is strict, so a point exactly on a face counts as outside.
    bool holds(Vec3 p) const {
        const Vec3 d = p - center;
        return std::abs(d.x) < size.x / 2 && std::abs(d.y) < size.y / 2 && std::abs(d.z) < size.z / 2;
    }
};

struct WayCase {
    const char* name;
    std::vector<Wall> walls;
    Vec3 goal;
    // Over the bare floor the band runs from 3 to 14, so a goal at y = 50 settles at 14 and one at
    // y = -20 at 3.
    float expectedY;  // where it should settle: the goal's height brought into the band
    bool climbs;      // must pass above the first wall's top
};

// A flight of up to 20 s from (0, 5, 0) over a floor whose top is at y = 0, 50 steps a second.
class FlyingSteeringTest : public PhysicsFixture {};

TEST_F(FlyingSteeringTest, ReachesItsGoalAroundOrOverWallsWithinTheHeightBand) {
    // The tall walls reach y = 40, far above the band, so they can only be passed sideways. The
    // low one ends at y = 7 but spans x from -40 to 40, which makes over the shorter way.
    const std::vector<WayCase> cases = {
        {"open ground", {}, {0, 5, 20}, 5, false},
        {"a goal above the band is flown to at its top", {}, {0, 50, 20}, 14, false},
        {"a goal under the ground is flown to at the band's floor", {}, {10, -20, 10}, 3, false},
        {"a tall wall is flown around", {{{0, 20, 10}, {12, 40, 1}}}, {0, 5, 20}, 5, false},
        {"a wall off centre is flown around its near end",
         {{{4, 20, 10}, {12, 40, 1}}},
         {0, 5, 20},
         5,
         false},
        {"a long low wall is climbed over", {{{0, 3.5f, 10}, {80, 7, 1}}}, {0, 5, 20}, 5, true},
        {"a corner of two tall walls",
         {{{0, 20, 10}, {12, 40, 1}}, {{6, 20, 6}, {1, 40, 8}}},
         {0, 5, 20},
         5,
         false},
    };
    floor();
    for (size_t i = 0; i < cases.size(); ++i) {
        const WayCase& c = cases[i];
        for (size_t w = 0; w < c.walls.size(); ++w)
            box("wall" + std::to_string(i) + "_" + std::to_string(w),
                c.walls[w].center + Vec3(float(i) * 1000, 0, 0), c.walls[w].size);
    }
    start();
    steps(1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const WayCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const Vec3 offset(float(i) * 1000, 0, 0);  // each case far from the others
        // The steering carries its velocity from step to step, so a shared one would bring the
        // last flight's motion into the next.
        FlyingSteering s;
        Vec3 p = Vec3(0, 5, 0) + offset;
        const Vec3 goal = c.goal + offset;
        float highest = p.y;
        int steps = 0;
        for (; steps < 1000; ++steps) {
            p = s.step(physics(), p, goal, kStep, kDefaultRaycastLayers, nullptr);
            highest = std::max(highest, p.y);
            for (const Wall& w : c.walls)
                ASSERT_FALSE((Wall{w.center + offset, w.size}.holds(p))) << "step " << steps;
            // Height is judged apart from the ground distance, because the goal's own height may
            // lie outside the band.
            Vec3 flat = goal - p;
            flat.y = 0;
            // The speed limit keeps a flight that merely passes through the goal from counting as
            // settled.
            if (flat.length() < 0.5f && std::abs(p.y - c.expectedY) < 0.5f && s.velocity().length() < 0.5f)
                break;
        }
        EXPECT_LT(steps, 1000) << "never settled; ended at " << p.x - offset.x << ", " << p.y << ", " << p.z;
        EXPECT_GE(p.y, 3 - 0.01f);
        if (c.climbs) {
            EXPECT_GT(highest, c.walls[0].center.y + c.walls[0].size.y / 2);
        } else if (!c.walls.empty()) {
            // This is just above the band's top of 14, so it fails long before a path could cross
            // a wall 40 high.
            EXPECT_LT(highest, 15) << "went round, not over";
        }
    }
}

TEST_F(FlyingSteeringTest, TheBandFollowsARoofBelowAndNothingMovesAtZeroTime) {
    floor();
    box("roof", {0, 5, 0}, {20, 10, 20});  // top at y = 10
    start();
    steps(1);
    FlyingSteering s;
    Vec3 p(0, 12, 0);
    // The goal lies inside the box and the start is only 2 above its top, so the point has to rise
    // to 10 + 3 = 13 although its goal is below.
    for (int i = 0; i < 300; ++i) p = s.step(physics(), p, {0, 0, 0}, kStep, kDefaultRaycastLayers, nullptr);
    EXPECT_NEAR(p.y, 13, 0.1f) << "the band's floor stands minHeight above the roof";
    EXPECT_EQ(s.step(physics(), p, {30, 30, 30}, 0, kDefaultRaycastLayers, nullptr), p);
}

TEST_F(FlyingSteeringTest, AnIgnoredObjectAheadDoesNotBlock) {
    floor();
    SceneObject& target = box("target", {0, 5, 10}, {4, 4, 4});
    start();
    steps(1);
    FlyingSteering s;
    Vec3 p(0, 5, 0);
    // The target's near face is at z = 8, one unit behind the goal, so steering that saw it as an
    // obstacle could turn aside or stop short.
    for (int i = 0; i < 100; ++i) p = s.step(physics(), p, {0, 5, 7}, kStep, kDefaultRaycastLayers, &target);
    EXPECT_NEAR(p.z, 7, 0.3f);
    EXPECT_NEAR(p.x, 0, 0.01f) << "straight on: the target is no obstacle";
}

}  // namespace
}  // namespace qb::test
