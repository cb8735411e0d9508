// The small scene behaviours: the wobbling widget, the frame-time readout, the target switch, the
// test mover and the activation relay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../platform/engine/EngineFixture.h"
#include "../../platform/engine/MathExpect.h"
#include "app/AllTypes.h"
#include "game/effects/ActivationEventRelay.h"
#include "game/effects/DisableTargets.h"
#include "game/effects/Dummy.h"
#include "game/effects/FPSDisplay.h"
#include "game/effects/RotateUI.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/Text.h"

namespace qb {
namespace {

// Runs each behaviour in the engine's frame loop and checks what it leaves behind: public fields,
// component state, traced text writes or the journal kept by probes. Tests build their objects and
// set the fields first, then call start(), and only then run frames or change input, activity and
// time scale. A derived fixture adds two image trees and a labelled button for the target switch.
// The label's size arithmetic is static and needs no engine.
class SmallBehavioursTest : public test::EngineFixture {
protected:
    SmallBehavioursTest() { registerAllTypes(); }
};

TEST_F(SmallBehavioursTest, RotateUIKeepsWobblingAndResumesFromTheRollReached) {
    SceneObject& badge = object("badge");
    auto& wobble = badge.addComponent<RotateUI>();
    start();
    float previous = wobble.currentAngle;
    int changes = 0;
    for (int i = 0; i < 300; ++i) {
        run(1);
        // A tween of at least 0.1 s turns at most 70 degrees in it: a frame's step stays below 12.
        EXPECT_LE(std::fabs(wobble.currentAngle - previous), 70.0f / 6 + 1e-3f);
        if (wobble.currentAngle != previous) ++changes;
        previous = wobble.currentAngle;
        EXPECT_TRUE(test::sameAngle(badge.localEulerAngles().z, wobble.currentAngle, 1e-2f));
    }
    // Up to 49 of the 300 frames may leave the angle unchanged; a wobble that stopped after its
    // first tweens would fail here.
    EXPECT_GT(changes, 250);
    run(3);
    badge.setActive(false);
    const float reached = wobble.currentAngle;
    // Half a second of frames while the object is inactive must not move the angle, so the tween
    // does not run on unseen.
    run(30);
    EXPECT_EQ(wobble.currentAngle, reached);
    badge.setActive(true);
    run(1);
    EXPECT_LE(std::fabs(wobble.currentAngle - reached), 70.0f / 6 + 1e-3f)
        << "the next tween starts from " << reached << ", not from 0";
}

TEST(FPSDisplaySizeTest, LabelHeightAndFontFollowTheScreenHeightInWholePixels) {
    struct Case {
        int screen, label, font;
    };
    // The results fit 2% and 4% of the screen height, cut down rather than rounded: 1080 gives
    // 21.6 and 43.2, so 21 and 43; 720 gives 28.8 for the font, so 28. At 49 the label's height
    // falls to 0 while the font keeps 1 pixel.
    for (const Case& c : {Case{1080, 21, 43}, Case{720, 14, 28}, Case{1079, 21, 43}, Case{49, 0, 1}}) {
        EXPECT_EQ(FPSDisplay::labelHeight(c.screen), c.label) << c.screen;
        EXPECT_EQ(FPSDisplay::fontPixels(c.screen), c.font) << c.screen;
    }
}

TEST_F(SmallBehavioursTest, FPSDisplayReadsTheSmoothedFrameTime) {
    SceneObject& canvas = object("canvas");
    canvas.addComponent<Canvas>().matchWidthOrHeight = 1;
    SceneObject& label = object("fpsLabel", &canvas);
    label.addComponent<Rect>();
    Text& text = label.addComponent<Text>();
    label.addComponent<FPSDisplay>();
    engine().setScreenSize({1920, 1080});
    start();
    // Enough frames for the smoothed value to settle: 1000 / 60 is 16.67 ms, shown as 16.7.
    run(200);
    EXPECT_EQ(text.text(), "16.7 ms (60 fps)");
    // 1080 pixels high at 1.5 pixels per canvas unit.
    EXPECT_NEAR(text.fontSize, 43 / 1.5f, 1e-4f);
    // Sizes are worked out in screen pixels and then divided by the canvas scale: 21 pixels become
    // 14 units.
    EXPECT_NEAR(label.getComponent<Rect>()->size.y, 21 / 1.5f, 1e-4f);
    EXPECT_EQ(text.alignment, Text::Alignment::UpperLeft);
    const size_t writes = traced("text").size();
    run(100);
    EXPECT_EQ(traced("text").size(), writes) << "the label is written only when its text changes";
    // Paused, the game still draws its frames: the readout keeps the real frame time.
    engine().time().setTimeScale(0);
    // The smoothed value has to climb from 16.7 to 33.3 ms within these frames, though scaled time
    // stands still.
    run(100, 1.0f / 30);
    EXPECT_EQ(text.text(), "33.3 ms (30 fps)");
}

class DisableTargetsTest : public SmallBehavioursTest {
protected:
    DisableTargetsTest() {
        blue = &target("blue");
        red = &target("red");
        SceneObject& button = object("button");
        toggle = &button.addComponent<DisableTargets>();
        toggle->TargetBlue = blue;
        toggle->TargetRed = red;
        // The label is not handed to the component, unlike the two targets: it is a Text on a
        // child of the button.
        label = &object("label", &button).addComponent<Text>();
    }
    // A target image with a visible child image and a hidden one.
    Image& target(const std::string& name) {
        SceneObject& o = object(name);
        Image& img = o.addComponent<Image>();
        object(name + "Dot", &o).addComponent<Image>();
        SceneObject& hidden = object(name + "Hidden", &o);
        hidden.addComponent<Image>();
        // Inactive from the outset, so the image itself stays enabled while its object is off; the
        // test tells a skipped image from a switched one by that flag.
        hidden.setAuthoredActive(false);
        return img;
    }
    // Dereferences the lookup directly, so the name must exist, and it is also used for the
    // inactive "Hidden" objects.
    Image& part(const std::string& name) { return *scene().find(name)->getComponent<Image>(); }

    Image* blue = nullptr;
    Image* red = nullptr;
    DisableTargets* toggle = nullptr;
    Text* label = nullptr;
};

TEST_F(DisableTargetsTest, BlueDecidesRedFollowsAndTheLabelSaysWhatComesNext) {
    start();
    red->setEnabled(false);  // the red set's own state does not count
    // The two hidden images start in opposite states so that both clicks are covered: redHidden
    // would show a wrong disable on the first click, blueHidden a wrong enable on the second.
    part("blueHidden").setEnabled(false);
    // Blue is on, so both sets go off. Red was already off and must stay off; flipping each set by
    // its own state would turn it on here.
    toggle->Click();
    for (const char* n : {"blue", "blueDot", "red", "redDot"}) EXPECT_FALSE(part(n).enabled()) << n;
    EXPECT_FALSE(part("blueHidden").enabled());
    EXPECT_TRUE(part("redHidden").enabled()) << "an inactive descendant is skipped";
    EXPECT_EQ(label->text(), "Enable targets");
    toggle->Click();
    for (const char* n : {"blue", "blueDot", "red", "redDot"}) EXPECT_TRUE(part(n).enabled()) << n;
    EXPECT_FALSE(part("blueHidden").enabled()) << "skipped both ways";
    EXPECT_EQ(label->text(), "Disable targets");
}

TEST_F(SmallBehavioursTest, DummyMovesAlongItsOwnAxesAtUnitsPerSecond) {
    SceneObject& mover = object("mover");
    mover.setEulerAngles({0, 90, 0});  // own z is world x, own x is world -z
    mover.addComponent<Dummy>().speed = 3;
    start();
    run(60);
    EXPECT_TRUE(test::nearVec(mover.position(), {0, 0, 0})) << "axes at rest";
    engine().input().setAxis("Vertical", 1);
    engine().input().setAxis("Horizontal", -0.5f);
    run(60);
    // In one second the vertical axis gives 3 * 1 along own z, which is world x. The horizontal
    // axis gives 3 * -0.5 = -1.5 along own x, which is world -z, hence +1.5 in z.
    EXPECT_TRUE(test::nearVec(mover.position(), {3, 0, 1.5f}, 1e-3f));
    run(15, 1.0f / 15);  // the same second at another frame rate
    EXPECT_TRUE(test::nearVec(mover.position(), {6, 0, 3}, 1e-3f));
}

TEST_F(SmallBehavioursTest, ActivationEventRelayFiresItsListsInOrder) {
    SceneObject& a = object("a");
    a.addComponent<test::Probe>("a");
    SceneObject& b = object("b");
    b.addComponent<test::Probe>("b");
    SceneObject& relayObject = object("relay");
    auto& relay = relayObject.addComponent<ActivationEventRelay>();
    const TypeInfoBase& probe = registry().of<test::Probe>();
    // The lists are filled before start(), because starting the scene already fires the enable
    // calls.
    relay.enableCalls = {{a.getComponent<test::Probe>(), probe.op("ping"), {}},
                         {b.getComponent<test::Probe>(), probe.op("ping"), {}}};
    relay.disableCalls = {{b.getComponent<test::Probe>(), probe.op("ping"), {}}};
    start();
    EXPECT_EQ(journalOf({"ping"}), (std::vector<std::string>{"a.ping", "b.ping"}));
    relayObject.setActive(false);
    // Deactivating the object fires the disable list alone, adding one b.ping to the two earlier
    // entries.
    EXPECT_EQ(journalOf({"ping"}), (std::vector<std::string>{"a.ping", "b.ping", "b.ping"}));
    // The component is already enabled and its object inactive, so this call must fire nothing.
    // Only the activation after it adds the two enable calls: 3 + 2 = 5.
    relay.setEnabled(true);
    relayObject.setActive(true);
    EXPECT_EQ(journalOf({"ping"}).size(), 5u);
}

}  // namespace
}  // namespace qb
