// Where the marker goes for a point of the camera's view space: over it while it is on screen, else
// on the inset edge in its direction, including for points behind the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/kits/indicator/IndicatorPlacement.h"

namespace qb {
namespace {

// A 90 degree vertical view on a 16:9 screen of 1280×720 canvas units, 40 units of inset.
constexpr float kProjY = 1;
constexpr float kProjX = 9.0f / 16.0f;
constexpr float kNear = 0.3f;
constexpr Vec2 kHalf{640, 360};
constexpr float kInset = 40;

IndicatorPlacement at(Vec3 v) {
    return IndicatorPlacement::of(v, kProjX, kProjY, kNear, kHalf, kInset);
}

TEST(IndicatorPlacementTest, OnScreenPointsGetTheTargetOverThemInScreenUnits) {
    struct Case {
        Vec3 view;
        Vec2 point;
    };
    for (const Case& c : {Case{{0, 0, 10}, {0, 0}}, Case{{8, 0, 10}, {8 * kProjX / 10 * 640, 0}},
                          Case{{0, -9.9f, 10}, {0, -0.99f * 360}},
                          // The corner of the view itself still counts as on screen.
                          Case{{10 / kProjX, 10, 10}, {640, 360}}}) {
        const IndicatorPlacement p = at(c.view);
        EXPECT_TRUE(p.onScreen) << c.view.x << "," << c.view.y;
        EXPECT_NEAR(p.point.x, c.point.x, 1e-2f);
        EXPECT_NEAR(p.point.y, c.point.y, 1e-2f);
    }
}

TEST(IndicatorPlacementTest, OffScreenPointsPutThePointerOnTheInsetEdgeFacingThem) {
    struct Case {
        const char* what;
        Vec3 view;
        Vec2 point;
    };
    const float rightEdge = kHalf.x - kInset, topEdge = kHalf.y - kInset;
    for (const Case& c : {
             Case{"right of the view", {100, 0, 10}, {rightEdge, 0}},
             Case{"above it", {0, 50, 10}, {0, topEdge}},
             // Screen direction (-36000, -7200): it meets the left edge a fifth of the way down.
             Case{"left and low", {-100, -20, 10}, {-rightEdge, -rightEdge / 5}},
             Case{"behind, to the left", {-5, 0, -10}, {-rightEdge, 0}},
             Case{"behind, up and right", {3, 3, -10}, {0, 0}},  // checked by its side below
             Case{"straight behind", {0, 0, -10}, {0, -topEdge}},
             Case{"in front of the near plane", {0.1f, 0, 0.1f}, {rightEdge, 0}},
         }) {
        const IndicatorPlacement p = at(c.view);
        EXPECT_FALSE(p.onScreen) << c.what;
        // Always on the inset edge: one coordinate at its limit, the other within it.
        const bool onSide =
            std::fabs(std::fabs(p.point.x) - rightEdge) < 1e-2f && std::fabs(p.point.y) <= topEdge;
        const bool onTop =
            std::fabs(std::fabs(p.point.y) - topEdge) < 1e-2f && std::fabs(p.point.x) <= rightEdge;
        EXPECT_TRUE(onSide || onTop) << c.what << ": " << p.point.x << "," << p.point.y;
        // The pointer's roll faces the point from the screen's centre.
        const float towards = std::atan2(p.point.y, p.point.x) / kDeg2Rad;
        EXPECT_NEAR(deltaAngle(p.angle, towards), 0, 1e-3f) << c.what;
        if (std::string(c.what) == "behind, up and right") {
            EXPECT_GT(p.point.x, 0) << "a point behind keeps its side: no mirroring through the centre";
            EXPECT_GT(p.point.y, 0);
            continue;
        }
        EXPECT_NEAR(p.point.x, c.point.x, 1e-2f) << c.what;
        EXPECT_NEAR(p.point.y, c.point.y, 1e-2f) << c.what;
    }
}

TEST(IndicatorPlacementTest, AnInsetWiderThanTheScreenPinsThePointerToTheCentreLine) {
    const IndicatorPlacement p = IndicatorPlacement::of({100, 0, 10}, kProjX, kProjY, kNear, {30, 30}, 40);
    EXPECT_FALSE(p.onScreen);
    EXPECT_FLOAT_EQ(p.point.x, 0);
    EXPECT_FLOAT_EQ(p.point.y, 0);
}

}  // namespace
}  // namespace qb
