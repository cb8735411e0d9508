#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextInput.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/WidgetInput.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A backdrop filling the window; an OK button of 200×100 in the middle with a 100×40 label; a toggle
// and a text input to its right. Pixels: the button spans x 540..740, y 310..410.
class Pointer : public UiFixture {
protected:
    static constexpr Vec2 kCentre{640, 360};
    static constexpr Vec2 kOnButtonOffLabel{560, 320};
    static constexpr Vec2 kOnBackdrop{100, 100};
    static constexpr Vec2 kOnToggle{900, 360};
    static constexpr Vec2 kOnInput{1100, 360};

    Pointer() : input_(engine()) {
        backdrop_ = &widget("backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        backdropImage_ = &backdrop_->addComponent<Image>();
        ok_ = &box("ok", {200, 100});
        okImage_ = &ok_->addComponent<Image>();
        button_ = &ok_->addComponent<Button>();
        button_->onClick = {bind("say", {std::string("ok")})};
        labelText_ = &box("label", {100, 40}, {}, ok_).addComponent<Text>();
        SceneObject& consent = box("consent", {40, 40}, {260, 0});
        consent.addComponent<Image>();
        toggle_ = &consent.addComponent<Toggle>();
        SceneObject& feedback = box("feedback", {200, 40}, {460, 0});
        feedback.addComponent<Image>();
        field_ = &feedback.addComponent<TextInput>();
        field_->onEndEdit = {bind("say", {std::string("edited")})};
    }

    void tap(Vec2 p) {
        input_.pointerDown(p, kWindow);
        input_.pointerUp(p, kWindow);
    }
    // A later sibling on top of the button, with an image.
    Image& cover(const char* name) { return box(name, {300, 150}).addComponent<Image>(); }

    WidgetInput input_;
    SceneObject* backdrop_;
    Image* backdropImage_;
    SceneObject* ok_;
    Image* okImage_;
    Button* button_;
    Text* labelText_;
    Toggle* toggle_;
    TextInput* field_;
};

TEST_F(Pointer, HitsTheTopMostRaycastTarget) {
    Image& later = cover("later");
    Image& ghost = cover("ghost");
    ghost.raycastTarget = false;
    Image& off = cover("off");
    off.setEnabled(false);
    Image& hidden = cover("hidden");
    hidden.object().setActive(false);
    start();

    EXPECT_EQ(input_.hit(kCentre, kWindow), &later);
    later.object().setActive(false);
    EXPECT_EQ(input_.hit(kCentre, kWindow), labelText_);  // a child draws over its parent
    EXPECT_EQ(input_.hit(kOnButtonOffLabel, kWindow), okImage_);
    EXPECT_EQ(input_.hit(kOnBackdrop, kWindow), backdropImage_);
    EXPECT_EQ(input_.hit({-5, 100}, kWindow), nullptr);
    canvas().setEnabled(false);
    EXPECT_EQ(input_.hit(kCentre, kWindow), nullptr);
}

TEST_F(Pointer, PressesOnReleaseOverTheSameButton) {
    start();
    tap(kCentre);  // on the label, which passes the tap up to its button
    tap(kOnButtonOffLabel);
    EXPECT_THAT(receiver().calls, ElementsAre("say ok", "say ok"));

    input_.pointerDown(kCentre, kWindow);
    input_.pointerUp(kOnBackdrop, kWindow);  // dragged off
    input_.pointerDown(kOnBackdrop, kWindow);
    input_.pointerUp(kCentre, kWindow);  // dragged on
    EXPECT_EQ(receiver().calls.size(), 2u);
}

// The guns fire while their button is held: down and up each fire once, and a button that goes off
// while held lets go, so the action never sticks on.
TEST_F(Pointer, AHeldButtonActsFromDownToUp) {
    button_->onDown = {bind("say", {std::string("down")})};
    button_->onUp = {bind("say", {std::string("up")})};
    std::vector<std::string> seen;
    input_.onHold = [&](Selectable&, bool down) { seen.push_back(down ? "held" : "let go"); };
    start();

    input_.pointerDown(kCentre, kWindow);
    EXPECT_TRUE(button_->held());
    EXPECT_FALSE(button_->hold()) << "a second hold while held fires nothing";
    input_.pointerUp(kCentre, kWindow);
    EXPECT_THAT(receiver().calls, ElementsAre("say down", "say up", "say ok"));
    EXPECT_THAT(seen, ElementsAre("held", "let go"));

    receiver().calls.clear();
    input_.pointerDown(kCentre, kWindow);
    ok_->setActive(false);
    EXPECT_FALSE(button_->held());
    EXPECT_THAT(receiver().calls, ElementsAre("say down", "say up"));

    receiver().calls.clear();
    EXPECT_FALSE(button_->hold()) << "an inactive button cannot be held";
    button_->release();
    EXPECT_THAT(receiver().calls, IsEmpty());
}

TEST_F(Pointer, APanelOnTopShieldsTheButtonsUnderIt) {
    cover("modal");
    start();
    tap(kCentre);
    EXPECT_THAT(receiver().calls, IsEmpty());
}

TEST_F(Pointer, AButtonThatDoesNotAnswerStillCatchesTheTap) {
    button_->interactable = false;
    backdrop_->addComponent<Button>().onClick = {bind("say", {std::string("backdrop")})};
    start();
    tap(kCentre);
    EXPECT_THAT(receiver().calls, IsEmpty());
    tap(kOnBackdrop);
    EXPECT_THAT(receiver().calls, ElementsAre("say backdrop"));
}

TEST_F(Pointer, AButtonTurnedOffWhileHeldDoesNotPress) {
    start();
    input_.pointerDown(kCentre, kWindow);
    ok_->setActive(false);
    ok_->setActive(true);
    input_.pointerUp(kCentre, kWindow);
    EXPECT_THAT(receiver().calls, IsEmpty());
}

TEST_F(Pointer, EachFingerHoldsItsOwnWidget) {
    constexpr WidgetInput::Pointer kFirst = 0, kSecond = 7;
    start();
    input_.pointerDown(kCentre, kWindow, kFirst);
    input_.pointerDown(kOnToggle, kWindow, kSecond);
    EXPECT_TRUE(input_.holds(*button_));
    EXPECT_TRUE(input_.holds(*toggle_));
    input_.pointerUp(kOnToggle, kWindow, kSecond);
    EXPECT_TRUE(toggle_->isOn);
    EXPECT_TRUE(input_.holds(*button_)) << "the other finger still holds the button";
    // A second finger on a held button neither takes it nor clicks it.
    input_.pointerDown(kCentre, kWindow, kSecond);
    input_.pointerUp(kCentre, kWindow, kSecond);
    EXPECT_THAT(receiver().calls, IsEmpty());
    input_.pointerUp(kCentre, kWindow, kFirst);
    EXPECT_THAT(receiver().calls, ElementsAre("say ok"));
    // A down whose up never came lets go without a click.
    input_.pointerDown(kCentre, kWindow, kFirst);
    input_.pointerDown(kOnBackdrop, kWindow, kFirst);
    EXPECT_FALSE(input_.holds(*button_));
    input_.pointerUp(kCentre, kWindow, kFirst);
    EXPECT_EQ(receiver().calls.size(), 1u);
}

TEST_F(Pointer, TogglesFlipOnATap) {
    start();
    tap(kOnToggle);
    EXPECT_TRUE(toggle_->isOn);
    tap(kOnToggle);
    EXPECT_FALSE(toggle_->isOn);
}

TEST_F(Pointer, ATapFocusesTheInputAndATapElsewhereEndsTheEdit) {
    start();
    tap(kOnInput);
    ASSERT_EQ(input_.focused(), field_);
    input_.focused()->insertText("hello");
    tap(kOnInput);  // tapping the focused input again keeps editing
    EXPECT_THAT(receiver().calls, IsEmpty());

    tap(kCentre);  // the tap that ends the edit also presses what it lands on
    EXPECT_EQ(input_.focused(), nullptr);
    EXPECT_THAT(receiver().calls, ElementsAre("say edited", "say ok"));
    EXPECT_EQ(field_->text(), "hello");

    tap(kOnInput);
    input_.endEdit();  // return on the keyboard
    EXPECT_EQ(input_.focused(), nullptr);
    EXPECT_EQ(receiver().calls.size(), 3u);
}

TEST_F(Pointer, AHiddenInputLosesTheFocusWithoutEndingTheEdit) {
    start();
    tap(kOnInput);
    field_->object().setActive(false);
    EXPECT_EQ(input_.focused(), nullptr);
    EXPECT_THAT(receiver().calls, IsEmpty());
}

// The router must not keep widgets of a scene that is gone, nor widgets keep a router that is gone;
// the sanitizer build turns either into a failure.
TEST_F(Pointer, TheSceneMayGoWhileTheRouterHoldsItsWidgets) {
    start();
    tap(kOnInput);
    input_.pointerDown(kOnInput, kWindow);  // held and focused
    engine().scenes().adopt(std::make_unique<Scene>(engine(), "Next"));
    EXPECT_EQ(input_.focused(), nullptr);
    input_.pointerUp(kOnInput, kWindow);
    input_.endEdit();
}

TEST_F(Pointer, TheRouterMayGoWhileItHoldsWidgets) {
    start();
    {
        WidgetInput other(engine());
        other.pointerDown(kOnInput, kWindow);
        other.pointerUp(kOnInput, kWindow);
        other.pointerDown(kOnInput, kWindow);
    }
    field_->object().setActive(false);
    EXPECT_THAT(receiver().calls, IsEmpty());
}

}  // namespace
}  // namespace qb::test
