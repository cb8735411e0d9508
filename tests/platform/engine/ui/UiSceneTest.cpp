/*
 * Loads a widget scene from the test data and checks that authored values, animation clips and
 * event bindings survive the trip from file to running components. The fixture registers types,
 * builds the scene and starts it, in that order, then keeps the receiver on the "events" object,
 * where the authored bindings leave their calls. One further test feeds the loader a malformed
 * scene and checks the error text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "../TempDir.h"
#include "UiFixture.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextInput.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/WidgetInput.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The widgets and the mini-objective panel's two clips as a scene file writes them.
class UiScene : public EngineFixture {
protected:
    UiScene() {
        // The scene names component types, the test receiver among them, so they must be
        // registered before the loader builds it.
        registerUiTestTypes();
        SceneLoader loader(QB_TEST_DIR "/data/ui-widgets");
        loader.build(scene(), loader.read("Widgets"));
        start();
        events_ = scene().find("events")->getComponent<UiReceiver>();
    }
    // The path must name an object in the scene. A missing component throws, which fails the test
    // with the path in the message.
    template <class T>
    T& get(const char* path) {
        T* c = scene().find(path)->getComponent<T>();
        if (!c) throw std::runtime_error(std::string("no such component on ") + path);
        return *c;
    }
    float panelScale() { return scene().find("miniObj")->localScale().x; }
    float textAlpha() { return get<Text>("miniObjText").color.a; }

    UiReceiver* events_;
};

TEST_F(UiScene, ReadsBackWhatWasAuthored) {
    const Rect& pause = get<Rect>("pauseButton");
    EXPECT_EQ(pause.anchorMin, (Vec2{1, 1}));
    EXPECT_EQ(pause.size, (Vec2{80, 80}));
    // The 80 by 80 button sits 20 pixels in from the right and top edges: x 1260 - 80 = 1180, and
    // y from 20 down to 100.
    expectCorners(pause.screenRect({1280, 720}), {{{1180, 100}, {1180, 20}, {1260, 20}, {1260, 100}}});
    EXPECT_FLOAT_EQ(get<Image>("pauseButton").color.a, 0.8f);
    EXPECT_EQ(get<Image>("barimage").fillMethod, Image::FillMethod::Radial);
    EXPECT_EQ(get<Image>("barimage").fillAmount(), 1.0f);
    EXPECT_EQ(get<Text>("miniObjText").alignment, Text::Alignment::MiddleLeft);
    EXPECT_FALSE(get<Text>("miniObjText").raycastTarget);
    EXPECT_TRUE(get<Toggle>("consent").isOn);
    EXPECT_EQ(get<TextInput>("feedbackInput").characterLimit, 140);
    EXPECT_EQ(get<TextInput>("feedbackInput").placeholder, "Tell us what to improve");
}

TEST_F(UiScene, TheMiniObjectivePanelOpensAndThePauseButtonClosesIt) {
    Animation& anim = get<Animation>("miniObj");
    ASSERT_TRUE(anim.play("MiniObjective"));
    EXPECT_FLOAT_EQ(panelScale(), 0);
    // Two frames reach t = 0.25 on a straight rise from 0 to 1.1 over 0.35 s, about 0.786. A step
    // of 0.125 is exact in binary, so the frame times add up without drift.
    run(2, 0.125f);
    EXPECT_NEAR(panelScale(), 1.1f * 0.25f / 0.35f, 1e-5f);
    EXPECT_FLOAT_EQ(textAlpha(), 0);
    // At t = 0.375 the scale is 0.025 s into the 0.15 s fall from 1.1 to 1, about 1.083, and the
    // text is halfway through its fade.
    run(1, 0.125f);
    EXPECT_NEAR(panelScale(), 1.1f - 0.1f * (0.025f / 0.15f), 1e-5f);
    EXPECT_NEAR(textAlpha(), 0.5f, 1e-5f);
    // At t = 0.5 the clip ends: it stops playing, and the panel and text keep its last values.
    run(1, 0.125f);
    EXPECT_FLOAT_EQ(panelScale(), 1);
    EXPECT_FLOAT_EQ(textAlpha(), 1);
    EXPECT_FALSE(anim.isPlaying());

    // One press both records a call and starts the closing clip, through the bindings written in
    // the scene.
    EXPECT_TRUE(pressButton(scene(), "pauseButton", nullptr));
    EXPECT_THAT(events_->calls, ElementsAre("say pause"));
    EXPECT_TRUE(anim.isPlaying("MiniObjectiveClose"));
    run(3, 0.125f);
    EXPECT_FLOAT_EQ(panelScale(), 0);
    EXPECT_FLOAT_EQ(textAlpha(), 0);
    EXPECT_FALSE(anim.isPlaying());

    auto plays = traced("anim");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0]["obj"], "miniObj");
    EXPECT_EQ(plays[0]["clip"], "MiniObjective");
    EXPECT_EQ(plays[1]["clip"], "MiniObjectiveClose");
}

TEST_F(UiScene, AuthoredTogglesAndInputsCallTheirBindings) {
    WidgetInput pointer(engine());
    Vec2 window{1280, 720};
    auto tap = [&](Vec2 p) {
        pointer.pointerDown(p, window);
        pointer.pointerUp(p, window);
    };
    tap({640, 560});  // consent
    // The toggle is authored on, so a single tap turns it off.
    EXPECT_FALSE(get<Toggle>("consent").isOn);
    tap({640, 640});  // feedbackInput
    EXPECT_EQ(pointer.focused(), &get<TextInput>("feedbackInput"));
    // Focusing alone does not finish the edit; ending it fires the input's bindings, so its call
    // comes after the toggle's.
    pointer.endEdit();
    EXPECT_THAT(events_->calls, ElementsAre("ping", "count 140"));
}

using UiSceneFile = EngineFixture;

TEST_F(UiSceneFile, ATwoNumberFieldMustHaveTwoNumbers) {
    registerUiTestTypes();
    TempDir dir;
    dir.write("scenes/Bad.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "w", "components": [{"type": "Rect", "anchorMin": [1]}]}]}]})");
    SceneLoader loader(dir.path());
    try {
        loader.build(scene(), loader.read("Bad"));
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"Canvas/w\""));
        EXPECT_THAT(e.what(), HasSubstr("Rect.anchorMin"));
        EXPECT_THAT(e.what(), HasSubstr("2 numbers"));
    }
}

}  // namespace
}  // namespace qb::test
