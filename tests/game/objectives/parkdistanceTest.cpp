// The landing sensor over a roof tagged "Buildings" standing on a street tagged "roadandfloor".
#include <gtest/gtest.h>

#include "../../platform/engine/physics/PhysicsFixture.h"
#include "app/AllTypes.h"
#include "game/objectives/parkdistance.h"

namespace qb {
namespace {

// The two ray points sit 2 units to either side of the helicopter along its x axis. Unturned and
// level with the roof's centre in z, both are over the roof while the helicopter's x lies within
// [-3, 3]; at x = 5 they are at 7 and 3, so one has left it.
class parkdistanceTest : public test::PhysicsFixture {
protected:
    // The members below are built before this body, in the order they are declared, so heli_ must
    // come before the two children that take it as parent. The ray points are wired before start.
    parkdistanceTest() {
        registerAllTypes();
        street_.setTag("roadandfloor");
        roof_.setTag("Buildings");
        nose_.setLocalPosition({2, 0, 0});
        tail_.setLocalPosition({-2, 0, 0});
        sensor_.ray1Point = &nose_;
        sensor_.ray2Point = &tail_;
        sensor_.RayCastRange = 1;
        start();
    }
    // Puts the helicopter there and lets one physics step run.
    bool sense(Vec3 at) {
        // The sensor refreshes its flag in the physics step, so reading it right after the move
        // would give the answer for the old position.
        heli_.setPosition(at);
        steps(1);
        return sensor_.dontdestroy;
    }

    SceneObject& street_ = box("street", {0, -0.5f, 0}, {100, 1, 100});
    SceneObject& roof_ = box("roof", {0, 10, 0}, {10, 20, 10});  // top at y = 20, x in [-5, 5]
    SceneObject& heli_ = object("heli");
    SceneObject& nose_ = object("nose", &heli_);
    SceneObject& tail_ = object("tail", &heli_);
    parkdistance& sensor_ = heli_.addComponent<parkdistance>();
};

TEST_F(parkdistanceTest, BothRaysMustStrikeABuildingAtAnyHeight) {
    struct Case {
        const char* what;
        Vec3 at;
        bool overRoof;
    };
    // The cases share one sensor and their order counts: a true result after two false ones shows
    // that the flag recovers, and the last case shows that it clears when the rays strike nothing
    // at all.
    const Case cases[] = {
        {"squarely over the roof", {0, 21, 0}, true},
        {"far above the roof", {0, 900, 0}, true},
        {"nose over the street, tail over the roof", {5, 21, 0}, false},
        {"over the street only", {30, 1, 0}, false},
        {"back over the roof", {-1, 25, 0}, true},
        {"past the level's geometry", {500, 5, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(sense(c.at), c.overRoof) << c.what;
}

TEST_F(parkdistanceTest, RangeScalesTheDirectionButNeverLimitsTheRay) {
    // The helicopter is 280 above the roof, so a ray cut off at 0.01 or 1 would miss it.
    for (float range : {0.01f, 1.0f, 1000.0f}) {
        sensor_.RayCastRange = range;
        EXPECT_TRUE(sense({0, 300, 0})) << range;
    }
}

TEST_F(parkdistanceTest, OffsetsMoveTheOriginsAlongTheWorldAxes) {
    // The roof also spans [-5, 5] in z. The first offset puts one ray at x = 10, and the second
    // puts the other at z = 8 or 12, all outside the roof. Each offset is cleared before the next
    // check, so one stray ray is enough to lower the flag.
    heli_.setEulerAngles({0, 90, 0});  // the points now lie along z, inside the roof's span
    sensor_.raycast1offsetX = 10;      // world x: nose ray now over the street
    EXPECT_FALSE(sense({0, 21, 0}));
    sensor_.raycast1offsetX = 0;
    sensor_.raycast2offsetZ = 10;  // world z: tail ray now over the street
    EXPECT_FALSE(sense({0, 21, 0}));
    sensor_.raycast2offsetZ = 0;
    EXPECT_TRUE(sense({0, 21, 0}));
}

TEST_F(parkdistanceTest, ARoofOnTheLayerLeftOutOfQueriesIsNotSeen) {
    // With the roof skipped, the rays go on to the street below, which does not carry the tag they
    // need.
    roof_.setLayer(2);
    EXPECT_FALSE(sense({0, 21, 0}));
}

TEST_F(parkdistanceTest, TheStreetAlwaysLandsAndARoofOnlyWhileSquarelyOverIt) {
    struct Case {
        const char* what;
        Vec3 at;
        bool roofLands;
    };
    const Case cases[] = {
        {"squarely over the roof", {0, 21, 0}, true},
        {"scraping the roof's side", {5, 15, 0}, false},
        {"over the street", {30, 1, 0}, false},
    };
    for (const Case& c : cases) {
        // The result is not needed here; the call refreshes the flag that decides the answer for a
        // roof. At x = 5 one ray misses, so touching the roof's side does not count, while the
        // street counts in all three positions.
        sense(c.at);
        EXPECT_EQ(sensor_.countsAsLanding(roof_), c.roofLands) << c.what;
        EXPECT_TRUE(sensor_.countsAsLanding(street_)) << c.what;
    }
    SceneObject& other = box("crate", {50, 1, 50}, {1, 1, 1});
    EXPECT_FALSE(sensor_.countsAsLanding(other)) << "untagged";
}

}  // namespace
}  // namespace qb
