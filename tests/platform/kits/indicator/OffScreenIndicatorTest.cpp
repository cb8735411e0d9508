// The marker's images as the window shows them: placed in window pixels through whatever widget
// holds them, shown and hidden by their objects' active flags, the pointer never again once stopped.
#include <gtest/gtest.h>

#include "../../engine/EngineFixture.h"
#include "app/AllTypes.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Rect.h"
#include "platform/kits/indicator/OffScreenIndicator.h"

namespace qb {
namespace {

// Puts one drone around a camera and checks which of the marker's two images shows, and where.
// Each test places the drone, starts the scene and runs a frame so the marker can react, then
// reads the images back in window pixels with y down. The fixture's camera, offset holder and 45
// degree pointer roll are shared by all the tests, so expected positions and angles depend on
// them.
class OffScreenIndicatorTest : public test::EngineFixture {
protected:
    OffScreenIndicatorTest() {
        registerAllTypes();
        SceneObject& cam = object("cam");
        // At 90 degrees the half height of the view equals the depth, so 5 up at depth 10 is half
        // of 360 pixels above the middle: y = 360 - 180 = 180.
        cam.addComponent<Camera>().fieldOfView = 90;
        SceneObject& canvas = object("canvas");
        canvas.addComponent<Canvas>();
        // A holder that is neither the whole screen nor at its corner: the images still land in
        // window pixels.
        SceneObject& holder = object("holder", &canvas);
        holder.setLocalPosition({100, 50, 0});
        Rect& area = holder.addComponent<Rect>();
        area.anchorMin = area.anchorMax = area.pivot = {0, 0};
        // At 400 units wide the holder cannot contain both x = 40 and x = 1240, so the edge cases
        // also need images placed outside it.
        area.size = {400, 300};
        pointer = &image("pointer", holder);
        target = &image("target", holder);
        drone = &object("drone");
        marker = &drone->addComponent<OffScreenIndicator>();
        // Not zero, so that a roll which ignored it would fail: the expected angles are the
        // direction's angle plus 45.
        marker->pointerRoll = 45;
        marker->setPointerImage(pointer);
        marker->setTargetImage(target);
    }

    Image& image(const char* name, SceneObject& parent) {
        SceneObject& o = object(name, &parent);
        o.addComponent<Rect>().size = {30, 30};
        return o.addComponent<Image>();
    }
    Vec2 shownAt(const Image& img) { return Rect::screenRectOf(img.object(), engine().screenSize()).origin; }
    bool shown(const Image& img) const { return img.object().activeInHierarchy(); }

    Image* pointer = nullptr;
    Image* target = nullptr;
    SceneObject* drone = nullptr;
    OffScreenIndicator* marker = nullptr;
};

TEST_F(OffScreenIndicatorTest, TargetOverTheObjectOnScreenPointerAtTheEdgeOffScreen) {
    start();
    struct Case {
        const char* what;
        Vec3 at;
        bool onScreen;
        Vec2 pixel;
        float roll;
    };
    // The cases run in turn on one marker, so they also cover the switch from target to pointer.
    // Edge positions are 40 pixels in: 1280 - 40 = 1240 on the right, 720 - 40 = 680 at the
    // bottom.
    for (const Case& c :
         {Case{"ahead", {0, 0, 10}, true, {640, 360}, 0}, Case{"ahead, up", {0, 5, 10}, true, {640, 180}, 0},
          Case{"far right", {100, 0, 10}, false, {1240, 360}, 45},
          Case{"behind", {0, 0, -10}, false, {640, 680}, 270 + 45},
          Case{"behind, left", {-10, 0, -1}, false, {40, 360}, 180 + 45}}) {
        drone->setPosition(c.at);
        run(1);
        EXPECT_EQ(shown(*target), c.onScreen) << c.what;
        EXPECT_EQ(shown(*pointer), !c.onScreen) << c.what;
        const Vec2 p = shownAt(c.onScreen ? *target : *pointer);
        EXPECT_NEAR(p.x, c.pixel.x, 0.05f) << c.what;
        EXPECT_NEAR(p.y, c.pixel.y, 0.05f) << c.what;
        if (!c.onScreen) {
            // Compared as a difference around the circle, so 315 and -45 degrees count as the same
            // roll.
            EXPECT_NEAR(deltaAngle(pointer->object().localEulerAngles().z, c.roll), 0, 1e-2f) << c.what;
        }
    }
}

TEST_F(OffScreenIndicatorTest, TheEdgeFollowsTheWindowSize) {
    engine().setScreenSize({1920, 1080});  // canvas scale 1.5: 40 units of inset are 60 pixels
    drone->setPosition({100, 0, 10});
    start();
    run(1);
    EXPECT_NEAR(shownAt(*pointer).x, 1860, 0.05f);
    EXPECT_NEAR(shownAt(*pointer).y, 540, 0.05f);
}

TEST_F(OffScreenIndicatorTest, AStoppedPointerNeverShowsAgainAndAGoneObjectLeavesNoImage) {
    drone->setPosition({100, 0, 10});
    start();
    run(1);
    // Without a pointer on show first, the checks that it stays hidden would prove nothing.
    ASSERT_TRUE(shown(*pointer));
    marker->stopShowingPointer();
    EXPECT_FALSE(shown(*pointer));
    for (Vec3 at : {Vec3{-100, 0, 10}, Vec3{0, 0, 10}, Vec3{0, 0, -10}}) {
        drone->setPosition(at);
        run(1);
        EXPECT_FALSE(shown(*pointer));
    }
    EXPECT_FALSE(shown(*target));  // behind the camera
    drone->setPosition({0, 0, 10});
    run(1);
    EXPECT_TRUE(shown(*target)) << "the target image is not stopped with the pointer";
    drone->setActive(false);
    // Checked before the next frame runs, then again after it: the image must go at once and not
    // come back.
    EXPECT_FALSE(shown(*target));
    run(1);
    EXPECT_FALSE(shown(*target));
}

TEST_F(OffScreenIndicatorTest, WithoutACameraNothingShows) {
    scene().find("cam")->setActive(false);
    // Straight ahead, where the target image would show if the camera were active.
    drone->setPosition({0, 0, 10});
    start();
    run(1);
    EXPECT_FALSE(shown(*pointer));
    EXPECT_FALSE(shown(*target));
}

}  // namespace
}  // namespace qb
