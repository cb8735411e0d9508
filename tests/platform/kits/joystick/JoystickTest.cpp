#include <gtest/gtest.h>

#include <cmath>

#include "../../engine/ui/UiFixture.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/WidgetInput.h"
#include "platform/kits/joystick/Joystick.h"

namespace qb::test {
namespace {

// Two sticks of 240×240 with a knob each, left of and right of the middle, at canvas scale 1:
// pixels equal canvas units, with y down. The left stick feeds the walking axes, the right one the
// helicopter's; each knob was authored a little off its stick's centre.
class Sticks : public UiFixture {
protected:
    static constexpr Vec2 kLeft{340, 360}, kRight{940, 360};  // centres, in pixels
    static constexpr Vec3 kKnobRest{4, -6, 0};
    static constexpr WidgetInput::Pointer kFinger1 = 11, kFinger2 = 12;

    Sticks() : pointer_(engine()) {
        left_ = &stick("left", {-300, 0}, "Horizontal", "Vertical");
        right_ = &stick("right", {300, 0}, "H1", "V1");
    }

    Joystick& stick(const char* name, Vec2 offset, const char* h, const char* v) {
        SceneObject& base = box(name, {240, 240}, offset);
        base.addComponent<Image>();
        Joystick& j = base.addComponent<Joystick>();
        j.horizontalAxis = h;
        j.verticalAxis = v;
        j.knobRange = 70;
        j.deadZone = 0.1f;
        SceneObject& knob = box(std::string(name) + "Knob", {100, 100}, {}, &base);
        knob.setLocalPosition(kKnobRest);
        knob.addComponent<Image>().raycastTarget = false;
        j.knob = &knob;
        return j;
    }

    // A point at that offset from a centre, in canvas units with y up.
    static Vec2 at(Vec2 centre, Vec2 offset) { return {centre.x + offset.x, centre.y - offset.y}; }
    float axis(const char* name) { return engine().input().axis(name); }
    Vec3 knobOf(const Joystick& j) { return j.knob->localPosition(); }

    WidgetInput pointer_;
    Joystick* left_;
    Joystick* right_;
};

TEST_F(Sticks, TheKnobFollowsThePointerAndTheAxesReadItsOffset) {
    start();
    const float diagonal = (1 - 0.1f) / 0.9f * std::sqrt(0.5f);  // at the rim, 45 degrees
    struct Case {
        const char* what;
        Vec2 offset, knob, value;
    } cases[] = {
        {"centre", {0, 0}, {0, 0}, {0, 0}},
        {"inside the dead zone", {6, -3}, {6, -3}, {0, 0}},
        {"halfway through the live range", {-38.5f, 0}, {-38.5f, 0}, {-0.5f, 0}},
        {"at the rim", {70, 0}, {70, 0}, {1, 0}},
        {"down at the rim", {0, -70}, {0, -70}, {0, -1}},
        {"beyond the rim, still on the stick: clamped", {0, 115}, {0, 70}, {0, 1}},
        {"diagonal beyond the rim",
         {100, 100},
         {70 * std::sqrt(0.5f), 70 * std::sqrt(0.5f)},
         {diagonal, diagonal}},
    };
    for (const Case& c : cases) {
        pointer_.pointerDown(at(kLeft, c.offset), kWindow);
        EXPECT_NEAR(axis("Horizontal"), c.value.x, 1e-4f) << c.what;
        EXPECT_NEAR(axis("Vertical"), c.value.y, 1e-4f) << c.what;
        EXPECT_TRUE(nearPoint(left_->knobOffset(), c.knob, 1e-3f)) << c.what;
        const Vec3 k = knobOf(*left_);
        EXPECT_TRUE(nearPoint({k.x, k.y}, Vec2{kKnobRest.x, kKnobRest.y} + c.knob, 1e-3f)) << c.what;
        pointer_.pointerUp(at(kLeft, c.offset), kWindow);
    }
    EXPECT_EQ(axis("H1"), 0);
}

TEST_F(Sticks, APointerHoldsItsStickUntilItGoesUp) {
    start();
    pointer_.pointerDown(at(kLeft, {0, 20}), kWindow);
    pointer_.pointerMove(at(kLeft, {0, 70}), kWindow);
    EXPECT_EQ(axis("Vertical"), 1);
    // Dragged far off the stick and over the other one: still the first stick's, clamped.
    pointer_.pointerMove(kRight, kWindow);
    EXPECT_EQ(axis("Horizontal"), 1);
    EXPECT_EQ(axis("Vertical"), 0);
    EXPECT_EQ(axis("H1"), 0);
    EXPECT_TRUE(pointer_.holds(*left_));
    EXPECT_FALSE(pointer_.holds(*right_));

    pointer_.pointerUp(kRight, kWindow);
    EXPECT_EQ(axis("Horizontal"), 0);
    EXPECT_EQ(axis("Vertical"), 0);
    EXPECT_EQ(knobOf(*left_), kKnobRest);
    EXPECT_FALSE(pointer_.holds(*left_));

    // A pointer that went down elsewhere does not take a stick it is dragged onto, and moves
    // without a hold go nowhere.
    pointer_.pointerDown({640, 100}, kWindow);
    pointer_.pointerMove(at(kLeft, {50, 0}), kWindow);
    pointer_.pointerUp(at(kLeft, {50, 0}), kWindow);
    pointer_.pointerMove(at(kLeft, {50, 0}), kWindow);
    EXPECT_EQ(axis("Horizontal"), 0);
    EXPECT_EQ(left_->knobOffset(), Vec2{});
}

TEST_F(Sticks, TwoFingersWorkTwoSticksAtOnce) {
    start();
    pointer_.pointerDown(at(kLeft, {70, 0}), kWindow, kFinger1);
    pointer_.pointerDown(at(kRight, {0, -70}), kWindow, kFinger2);
    EXPECT_EQ(axis("Horizontal"), 1);
    EXPECT_EQ(axis("V1"), -1);

    // A second finger on a held stick takes nothing from the first.
    pointer_.pointerDown(at(kLeft, {-70, 0}), kWindow, kFinger2);
    EXPECT_EQ(axis("Horizontal"), 1);
    EXPECT_EQ(axis("V1"), 0) << "finger 2 went down again, so it let go of the right stick";

    pointer_.pointerDown(at(kRight, {0, 70}), kWindow, kFinger2);
    pointer_.pointerMove(at(kLeft, {0, 70}), kWindow, kFinger1);
    pointer_.pointerMove(at(kRight, {70, 0}), kWindow, kFinger2);
    EXPECT_EQ(axis("Horizontal"), 0);
    EXPECT_EQ(axis("Vertical"), 1);
    EXPECT_EQ(axis("H1"), 1);
    EXPECT_EQ(axis("V1"), 0);

    pointer_.pointerUp(at(kLeft, {0, 70}), kWindow, kFinger1);
    EXPECT_EQ(axis("Vertical"), 0);
    EXPECT_EQ(axis("H1"), 1) << "lifting finger 1 leaves finger 2's stick held";
    EXPECT_TRUE(pointer_.holds(*right_));
    pointer_.pointerUp(at(kRight, {70, 0}), kWindow, kFinger2);
    EXPECT_EQ(axis("H1"), 0);
}

TEST_F(Sticks, ResetLetsGoAndZeroesTheAxes) {
    start();
    pointer_.pointerDown(at(kLeft, {0, 70}), kWindow, kFinger1);
    ASSERT_EQ(axis("Vertical"), 1);
    // By name, as the game's bindings and scripts call it.
    Binding{left_, registry().of<Joystick>().op("reset"), {}}.fire();
    EXPECT_EQ(axis("Vertical"), 0);
    EXPECT_EQ(knobOf(*left_), kKnobRest);
    EXPECT_FALSE(pointer_.holds(*left_));
    // The finger that held it moves on and lifts without moving it again.
    pointer_.pointerMove(at(kLeft, {0, 70}), kWindow, kFinger1);
    pointer_.pointerUp(at(kLeft, {0, 70}), kWindow, kFinger1);
    EXPECT_EQ(axis("Vertical"), 0);

    // A reset zeroes the axes whoever set them (a script holding the stick, headless).
    engine().input().setAxis("Horizontal", 0.7f);
    left_->reset();
    EXPECT_EQ(axis("Horizontal"), 0);
}

TEST_F(Sticks, GoingInactiveLetsGoOfAHeldStickOnly) {
    start();
    pointer_.pointerDown(at(kLeft, {-70, 0}), kWindow);
    left_->object().parent()->setActive(false);  // the panel hides under the finger
    EXPECT_EQ(axis("Horizontal"), 0);
    EXPECT_EQ(knobOf(*left_), kKnobRest);
    left_->object().parent()->setActive(true);
    pointer_.pointerMove(at(kLeft, {70, 0}), kWindow);
    EXPECT_EQ(axis("Horizontal"), 0);

    // A stick at rest leaves the axes to whoever else drives them.
    engine().input().setAxis("H1", 0.4f);
    right_->object().setActive(false);
    EXPECT_EQ(axis("H1"), 0.4f);
}

TEST_F(Sticks, AStickThatDoesNotAnswerIsNotTaken) {
    left_->interactable = false;
    right_->knobRange = 0;
    start();
    pointer_.pointerDown(at(kLeft, {70, 0}), kWindow);
    EXPECT_EQ(axis("Horizontal"), 0);
    EXPECT_FALSE(pointer_.holds(*left_));
    // A stick with no range is said once and reads 0 wherever it is pushed.
    pointer_.pointerDown(at(kRight, {70, 0}), kWindow, kFinger1);
    EXPECT_EQ(axis("H1"), 0);
    const auto errors = traced("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["value"].get<std::string>().find("\"Canvas/right\": knobRange must be above 0"),
              std::string::npos)
        << errors[0].dump();
}

}  // namespace
}  // namespace qb::test
