// Steering along waypoints as the wolf moves (forward and turning only), and noticing a stuck push.
#include <gtest/gtest.h>

#include <cmath>

#include "app/headless/autoplay/PathFollower.h"

namespace qb {
namespace {

TEST(PathFollowerTest, TurnsAreSignedToTheRight) {
    struct Case {
        Vec2 forward, to;
        float turn;
    } cases[] = {
        {{0, 1}, {0, 5}, 0},   {{0, 1}, {3, 0}, 90},   {{0, 1}, {-3, 0}, -90},  {{0, 1}, {1, 1}, 45},
        {{1, 0}, {0, 1}, -90}, {{0, 1}, {0, -2}, 180}, {{-1, 0}, {0, -1}, -90},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(turnTo(k.forward, k.to), k.turn, 1e-3f)
            << "facing (" << k.forward.x << ", " << k.forward.y << ") toward (" << k.to.x << ", " << k.to.y
            << ")";
}

TEST(PathFollowerTest, StandsToTurnWideAndWalksWhenFacing) {
    PathFollower f;
    struct Case {
        Vec2 waypoint;
        float horizontalMin, horizontalMax, verticalMin, verticalMax;
    } cases[] = {
        // Straight ahead: full forward, stick centred.
        {{0, 20}, 0, 0, 1, 1},
        // Slightly right: forward while turning, and the push is past the wolf's ±0.2 dead band.
        {{2, 20}, 0.25f, 0.5f, 1, 1},
        // Far off to the left and behind: turn on the spot, full push.
        {{-20, 0}, -1, -1, 0, 0},
        {{5, -20}, 1, 1, 0, 0},
        // A near waypoint 45° off: stand and turn rather than circle it.
        {{2, 2}, 1, 1, 0, 0},
        // The same angle far away: keep walking a little while turning.
        {{20, 20}, 1, 1, 0.4f, 0.6f},
    };
    for (const Case& k : cases) {
        f.follow({k.waypoint});
        const Stick s = f.steer({0, 0}, {0, 1});
        EXPECT_GE(s.horizontal, k.horizontalMin) << k.waypoint.x << ", " << k.waypoint.y;
        EXPECT_LE(s.horizontal, k.horizontalMax) << k.waypoint.x << ", " << k.waypoint.y;
        EXPECT_GE(s.vertical, k.verticalMin) << k.waypoint.x << ", " << k.waypoint.y;
        EXPECT_LE(s.vertical, k.verticalMax) << k.waypoint.x << ", " << k.waypoint.y;
    }
}

TEST(PathFollowerTest, PassesWaypointsOnTheWayAndStopsAtTheLast) {
    PathFollower f;
    f.follow({{0, 10}, {10, 10}});
    EXPECT_EQ(f.steer({0, 0}, {0, 1}).vertical, 1);
    // Within a metre of the corner it heads for the next one: a right turn on the spot.
    const Stick turn = f.steer({0, 9.2f}, {0, 1});
    EXPECT_EQ(turn.horizontal, 1);
    EXPECT_EQ(turn.vertical, 0);
    EXPECT_FALSE(f.done());
    // The last one is walked right into, not passed at a metre.
    EXPECT_GT(f.steer({9, 10}, {1, 0}).vertical, 0);
    const Stick there = f.steer({9.8f, 10}, {1, 0});
    EXPECT_TRUE(f.done());
    EXPECT_EQ(there.horizontal, 0);
    EXPECT_EQ(there.vertical, 0);
}

TEST(PathFollowerTest, AStuckPushIsNoticedAndTurningOnTheSpotIsNot) {
    struct Case {
        const char* what;
        float vertical, speed;  // metres a second
        bool stuck;
    } cases[] = {
        {"pushing into a wall", 1, 0.1f, true},
        {"walking", 1, 5, false},
        {"turning on the spot", 0, 0, false},
        {"sliding slowly along a wall", 1, 1.5f, false},
    };
    for (const Case& k : cases) {
        PathFollower f;
        int noticed = 0;
        // A little over three seconds at 60 frames a second, watched 1.5 s at a time.
        for (int frame = 0; frame <= 200; ++frame) {
            const double t = frame / 60.0;
            noticed += f.stuck({0, static_cast<float>(t) * k.speed}, k.vertical, t, 1.5, 1.0f);
        }
        EXPECT_EQ(noticed, k.stuck ? 2 : 0) << k.what;
    }
}

}  // namespace
}  // namespace qb
