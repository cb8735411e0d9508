/*
 * Checks how a canvas turns a window size into a scale factor, and how a Rect turns its anchors,
 * pivot, size, offset, roll and scale into corners in window pixels. The scale tests call
 * scaleFactor on a bare Canvas, while the fixture tests place objects in a scene and ask
 * screenRect about a given window size. Expected pixels count y downwards from the top left, but
 * anchors and offsets count it upwards, so raising a widget lowers its pixel y.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "UiFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Rect.h"

namespace qb::test {
namespace {

// The width fit is the window width over 1280 and the height fit its height over 720; match 0
// takes the first, 1 the second. In between the blend is geometric: 2560x720 has fits 2 and 1, and
// halfway gives 2^0.5, about 1.414, where a plain average would give 1.5.
TEST(CanvasScale, BlendsWidthAndHeightFits) {
    struct Case {
        Vec2 window;
        float match;
        float scale;
    } cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{1920, 1080}, 0.5f, 1.5f},
        {{2560, 720}, 0.0f, 2.0f},
        {{2560, 720}, 1.0f, 1.0f},
        {{2560, 720}, 0.5f, std::sqrt(2.0f)},
        {{2560, 720}, 3.0f, 1.0f},  // match clamps
        {{0, 0}, 0.5f, 0.0f},       // a minimised window shows nothing
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(c.window), c.scale, 1e-5f)
            << c.window.x << "x" << c.window.y << " match " << c.match;
    }
}

TEST(CanvasScale, ExpandFitsTheWholeReferenceAreaAndShrinkFillsTheWindow) {
    using Mode = Canvas::ScreenMatchMode;
    struct Case {
        Vec2 window;
        Mode mode;
        float scale;
    } cases[] = {
        {{1280, 720}, Mode::Expand, 1.0f},          {{800, 600}, Mode::Expand, 0.625f},
        {{720, 1280}, Mode::Expand, 0.5625f},       {{2560, 1440}, Mode::Expand, 2.0f},
        {{2560, 720}, Mode::Expand, 1.0f},          {{800, 600}, Mode::Shrink, 600.0f / 720},
        {{720, 1280}, Mode::Shrink, 1280.0f / 720}, {{0, 600}, Mode::Expand, 0.0f},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.screenMatchMode = c.mode;
        canvas.matchWidthOrHeight = 1;  // not read outside its own mode
        EXPECT_NEAR(canvas.scaleFactor(c.window), c.scale, 1e-5f)
            << c.window.x << "x" << c.window.y << " mode " << static_cast<int>(c.mode);
    }
}

// Fitting the height: a wider window shows more canvas units across, so right-anchored widgets move
// right while centred ones stay centred, and the larger window also scales everything by 1.5.
class RectLayout : public UiFixture {
protected:
    static constexpr Vec2 kSmall{1280, 720};   // 1280×720 canvas units, scale 1
    static constexpr Vec2 kLarge{2880, 1080};  // 1920×720 canvas units, scale 1.5
    RectLayout() { canvas().matchWidthOrHeight = 1; }
};

// After the name, widget() takes the lower anchor, upper anchor, pivot, size and offset. Size is
// added to the span between the anchors, so the stretched case is 1280 - 40 = 1240 units wide,
// from x 20 to 1260.
TEST_F(RectLayout, AnchorsPivotOffsetRotationAndScaleAtTwoWindowSizes) {
    using Corners = std::array<Vec2, 4>;  // bottom-left, top-left, top-right, bottom-right
    struct Case {
        const char* name;
        // Called by the loop after the case's trace is set, so a failure while building is
        // reported under its name too.
        std::function<SceneObject&()> make;
        Corners small, large;
    } cases[] = {
        {"centred",
         [this]() -> SceneObject& {
             return box("w", {200, 100});
         },
         {{{540, 410}, {540, 310}, {740, 310}, {740, 410}}},
         {{{1290, 615}, {1290, 465}, {1590, 465}, {1590, 615}}}},
        {"top-right corner, pivot on the corner, offset inwards",
         [this]() -> SceneObject& {
             return widget("w", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20});
         },
         {{{1170, 70}, {1170, 20}, {1270, 20}, {1270, 70}}},
         {{{2715, 105}, {2715, 30}, {2865, 30}, {2865, 105}}}},
        {"stretched with a 20-unit margin",
         [this]() -> SceneObject& {
             return widget("w", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40});
         },
         {{{20, 700}, {20, 20}, {1260, 20}, {1260, 700}}},
         {{{30, 1050}, {30, 30}, {2850, 30}, {2850, 1050}}}},
        {"bottom strip raised by 10",
         [this]() -> SceneObject& {
             return widget("w", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 10});
         },
         {{{0, 710}, {0, 630}, {1280, 630}, {1280, 710}}},
         {{{0, 1065}, {0, 945}, {2880, 945}, {2880, 1065}}}},
        {"rolled 90 degrees counter-clockwise about a bottom-left pivot",
         [this]() -> SceneObject& {
             // The corners turn about the pivot at (640, 360): the top-left one, 50 units above
             // it, ends 50 pixels to its left at (590, 360).
             SceneObject& o = widget("w", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
             o.setLocalEulerAngles({0, 0, 90});
             return o;
         },
         {{{640, 360}, {590, 360}, {590, 260}, {640, 260}}},
         {{{1440, 540}, {1365, 540}, {1365, 390}, {1440, 390}}}},
        {"scaled by half about its pivot",
         [this]() -> SceneObject& {
             // Scale shrinks the box but not its offset: the pivot stays 100 units right of the
             // centre at x 740, and the halved width spans 690 to 790.
             SceneObject& o = box("w", {200, 100}, {100, 0});
             o.setLocalScale({0.5f, 0.5f, 1});
             return o;
         },
         {{{690, 385}, {690, 335}, {790, 335}, {790, 385}}},
         {{{1515, 577.5f}, {1515, 502.5f}, {1665, 502.5f}, {1665, 577.5f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = c.make();
        const Rect& r = *o.getComponent<Rect>();
        {
            SCOPED_TRACE("1280x720");
            expectCorners(r.screenRect(kSmall), c.small);
        }
        {
            SCOPED_TRACE("2880x1080");
            expectCorners(r.screenRect(kLarge), c.large);
        }
    }
}

// A rolled panel carries its children round its pivot; an object without a Rect between them fills
// its parent and passes the layout on.
TEST_F(RectLayout, ChildrenFollowTheirParentsRectangleRotationAndScale) {
    SceneObject& panel = box("panel", {400, 200});
    panel.setLocalEulerAngles({0, 0, 90});
    SceneObject& group = object("group", &panel);
    // The anchor is the middle of the right edge, 200 units from the panel's pivot. The quarter
    // turn carries it above the centre, to y 360 - 200 = 160.
    SceneObject& dot = widget("dot", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {20, 20}, {}, &group);
    const Rect& r = *dot.getComponent<Rect>();

    ScreenRect small = r.screenRect(kSmall);
    EXPECT_TRUE(nearPoint(small.origin, {640, 160}));  // the panel's right edge, turned to the top
    // The dot rolls too: its bottom-left corner, 10 left of and 10 below its centre, turns to 10
    // right and 10 below.
    EXPECT_TRUE(nearPoint(small.corners()[0], {650, 170}));
    EXPECT_TRUE(nearPoint(small.corners()[2], {630, 150}));
    ScreenRect large = r.screenRect(kLarge);
    EXPECT_TRUE(nearPoint(large.origin, {1440, 240}));
    EXPECT_TRUE(nearPoint(large.corners()[0], {1455, 255}));

    // Halving the panel halves both the distance to the dot, from 200 to 100, and the dot's own
    // sides, from 20 to 10.
    panel.setLocalScale({0.5f, 0.5f, 1});
    EXPECT_TRUE(nearPoint(r.screenRect(kSmall).origin, {640, 260}));
    expectCorners(r.screenRect(kSmall), {{{645, 265}, {635, 265}, {635, 255}, {645, 255}}});
}

TEST_F(RectLayout, ContainsFollowsTheRotatedShapeNotItsBounds) {
    SceneObject& panel = box("panel", {400, 200});
    const Rect& r = *panel.getComponent<Rect>();
    // Both points are 150 pixels from the centre. The panel reaches 200 sideways and 100 upwards,
    // so the quarter turn swaps which of them is inside.
    Vec2 aboveCentre{640, 210}, rightOfCentre{790, 360};
    EXPECT_FALSE(r.screenRect(kSmall).contains(aboveCentre));
    EXPECT_TRUE(r.screenRect(kSmall).contains(rightOfCentre));
    EXPECT_TRUE(r.screenRect(kSmall).contains({440, 460}));  // a corner counts as inside

    panel.setLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(r.screenRect(kSmall).contains(aboveCentre));
    EXPECT_FALSE(r.screenRect(kSmall).contains(rightOfCentre));

    // With no area left, not even the point at the pivot counts as inside.
    panel.setLocalScale({0, 0, 1});
    EXPECT_FALSE(r.screenRect(kSmall).contains({640, 360}));
}

// A Rect with default values is 100x100 about its parent's centre. Under a canvas this window
// would give scale 1.5 and sides of 150 pixels; here they stay 100.
TEST_F(UiFixture, OutsideACanvasTheWindowIsTheParentAtScaleOne) {
    SceneObject& loose = object("loose");
    Rect& r = loose.addComponent<Rect>();
    expectCorners(r.screenRect({1920, 1080}), {{{910, 590}, {910, 490}, {1010, 490}, {1010, 590}}});
}

}  // namespace
}  // namespace qb::test
