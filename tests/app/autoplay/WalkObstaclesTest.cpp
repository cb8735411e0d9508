// What counts as in the wolf's way: boxes that reach into its height band, and water on the hazard
// layer, read from a scene built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../platform/engine/physics/PhysicsFixture.h"
#include "app/headless/autoplay/WalkObstacles.h"
#include "game/player/waterFail.h"

namespace qb::test {
namespace {

// The wolf's band: floor 0, it steps up 0.3 m and stands 2 m tall.
constexpr float kFloor = 0, kStepUp = 0.3f, kHeight = 2;

class WalkObstaclesTest : public PhysicsFixture {};

TEST_F(WalkObstaclesTest, BoxesInTheBandAndWaterStandInTheWay) {
    struct Case {
        const char* name;
        Vec3 position, size;
        bool solid, hazard;
    } cases[] = {
        {"ground", {1, -0.5f, 1}, {200, 1, 200}, false, false},
        {"building", {0, 5, 0}, {10, 10, 10}, true, false},
        {"lowWall", {20, 0.5f, 0}, {4, 1, 1}, true, false},
        {"street", {0, -0.05f, 30}, {10, 0.3f, 40}, false, false},
        {"kerb", {30, 0.1f, 0}, {1, 0.2f, 6}, false, false},
        {"bridgeDeck", {-20, 4, 0}, {6, 1, 20}, false, false},
        {"water", {40, 0, 40}, {8, 2, 8}, false, true},
        {"heliHazard", {-40, 30, 40}, {20, 10, 20}, false, false},
        {"portal", {10, 1, 10}, {6, 4, 6}, false, false},
        {"crate", {15, 0.5f, 15}, {1, 1, 1}, false, false},
        {"closedShop", {-30, 2, -30}, {4, 4, 4}, false, false},
    };
    for (const Case& k : cases) box(k.name, k.position, k.size);
    scene().find("water")->setLayer(waterFail::kWaterLayer);
    scene().find("water")->getComponent<BoxCollider>()->setTrigger(true);
    scene().find("heliHazard")->setLayer(waterFail::kWaterLayer);
    scene().find("heliHazard")->getComponent<BoxCollider>()->setTrigger(true);
    scene().find("portal")->getComponent<BoxCollider>()->setTrigger(true);
    scene().find("crate")->addComponent<Rigidbody>();
    scene().find("closedShop")->setAuthoredActive(false);
    start();

    const WalkObstacles w = WalkObstacles::read(scene(), kFloor, kStepUp, kHeight);
    auto listed = [](const std::vector<Footprint>& list, Vec3 at) {
        for (const Footprint& f : list)
            if (std::fabs(f.centre.x - at.x) < 1e-3f && std::fabs(f.centre.y - at.z) < 1e-3f) return true;
        return false;
    };
    for (const Case& k : cases) {
        EXPECT_EQ(listed(w.solids(), k.position), k.solid) << k.name;
        EXPECT_EQ(listed(w.hazards(), k.position), k.hazard) << k.name;
    }
    EXPECT_EQ(w.solids().size(), 2u);
    EXPECT_EQ(w.hazards().size(), 1u);
    // Walked on: the ground, the street and the kerb, whose tops lie within a step of the feet.
    EXPECT_EQ(w.floors().size(), 3u);

    // Grown by 1 m, water by 2 m; the grid covers the walk's ends with the margin.
    const NavGrid grid = w.grid({-25, -10}, {50, 50}, 5, 0.5f, 1, 2);
    auto blockedAt = [&grid](float x, float z) { return grid.blocked(grid.cellAt({x, z})); };
    EXPECT_TRUE(blockedAt(0, 0));
    EXPECT_TRUE(blockedAt(5.8f, 0));
    EXPECT_FALSE(blockedAt(6.3f, 0));
    EXPECT_TRUE(blockedAt(45.8f, 40));
    EXPECT_FALSE(blockedAt(46.3f, 40));
    EXPECT_FALSE(blockedAt(0, 30)) << "streets are walked on";
    EXPECT_FALSE(blockedAt(-20, 0)) << "the deck passes overhead";
    EXPECT_TRUE(blockedAt(-30.2f, 50)) << "the grid reaches the margin and no farther";
    EXPECT_FALSE(blockedAt(-29.8f, 50));
}

TEST_F(WalkObstaclesTest, TheWorldEndsWhereItsFloorsDo) {
    // Two floor slabs side by side, 20 m and 10 m square, their tops at the feet.
    box("groundWest", {-10, -0.5f, 0}, {20, 1, 20});
    box("groundEast", {5, -0.25f, 0}, {10, 0.5f, 10});
    // A pit floor far below the feet is not walked on.
    box("pitFloor", {15, -6, 0}, {10, 1, 10});
    start();

    const WalkObstacles w = WalkObstacles::read(scene(), kFloor, kStepUp, kHeight);
    EXPECT_EQ(w.floors().size(), 2u);
    const NavGrid grid = w.grid({-10, 0}, {15, 0}, 15, 0.5f, 1, 2);
    auto blockedAt = [&grid](float x, float z) { return grid.blocked(grid.cellAt({x, z})); };
    EXPECT_FALSE(blockedAt(-10, 0));
    EXPECT_FALSE(blockedAt(0, 0)) << "where the slabs meet";
    EXPECT_FALSE(blockedAt(8.7f, 0));
    // A metre to spare before each edge.
    EXPECT_TRUE(blockedAt(9.2f, 0));
    EXPECT_TRUE(blockedAt(15, 0)) << "over the pit";
    EXPECT_FALSE(blockedAt(-10, 8.7f));
    EXPECT_TRUE(blockedAt(-10, 9.2f));
    EXPECT_TRUE(blockedAt(3, 8)) << "beyond the narrower slab";
}

TEST_F(WalkObstaclesTest, FootprintsFollowTurnsAndScales) {
    // Turned 30° about the vertical, inside a parent that doubles everything.
    SceneObject& block = object("block");
    block.setLocalScale({2, 2, 2});
    SceneObject& wing = box("wing", {0, 0, 0}, {4, 3, 1}, &block);
    wing.setLocalPosition({5, 0.75f, 0});
    wing.setLocalEulerAngles({0, 30, 0});
    // Leaning 40° over: taken at its upright bounds.
    SceneObject& leaning = box("leaning", {-20, 1, 0}, {1, 4, 1});
    leaning.setEulerAngles({0, 0, 40});
    start();

    const WalkObstacles w = WalkObstacles::read(scene(), kFloor, kStepUp, kHeight);
    ASSERT_EQ(w.solids().size(), 2u);
    const Footprint& f = w.solids()[0].centre.x > 0 ? w.solids()[0] : w.solids()[1];
    const Footprint& lean = &f == &w.solids()[0] ? w.solids()[1] : w.solids()[0];
    EXPECT_NEAR(f.centre.x, 10, 1e-4f);
    EXPECT_NEAR(f.centre.y, 0, 1e-4f);
    EXPECT_NEAR(f.halfSize.x, 4, 1e-4f);
    EXPECT_NEAR(f.halfSize.y, 1, 1e-4f);
    // Its own x axis turned 30° to the right of world x, toward -z.
    EXPECT_NEAR(f.axis.x, std::cos(30 * kDeg2Rad), 1e-4f);
    EXPECT_NEAR(f.axis.y, -std::sin(30 * kDeg2Rad), 1e-4f);
    // 0.5 wide and 2 tall, leaning 40°: sin 40 × 2 + cos 40 × 0.5 across x.
    EXPECT_NEAR(lean.halfSize.x, std::sin(40 * kDeg2Rad) * 2 + std::cos(40 * kDeg2Rad) * 0.5f, 1e-3f);
    EXPECT_NEAR(lean.halfSize.y, 0.5f, 1e-4f);
    EXPECT_EQ(lean.axis, Vec2(1, 0));
}

}  // namespace
}  // namespace qb::test
