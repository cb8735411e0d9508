// Dragging the pointer turns the object: by mode, within the pitch limits, and only while held when
// clickToRotate asks so.
#include <gtest/gtest.h>

#include "../../platform/engine/EngineFixture.h"
#include "../../platform/engine/MathExpect.h"
#include "app/AllTypes.h"
#include "game/cameras/MouseLookCustom.h"
#include "platform/engine/physics/Rigidbody.h"

namespace qb {
namespace {

using Axes = MouseLookCustom::RotationAxes;

// Checks how pointer movement becomes rotation, one frame per drag. The fixture puts the component
// on a fresh object; a test adjusts its public fields or the player's settings after start(),
// feeds a drag, then reads the stored pitch and the object's local rotation. The two differ in
// sign: a positive rotationY appears as a negative x angle. The stored pitch carries over from
// drag to drag, so a test either resets it for each case or relies on the running total.
class MouseLookCustomTest : public test::EngineFixture {
protected:
    MouseLookCustomTest() {
        registerAllTypes();
        look_ = &viewer_.addComponent<MouseLookCustom>();
    }
    // Sets both axes and the button on every call, so nothing is left over from the previous drag,
    // then runs the single frame that consumes them.
    void drag(float x, float y, bool held) {
        Input& in = engine().input();
        in.setAxis("Mouse X", x);
        in.setAxis("Mouse Y", y);
        in.setKey("Mouse 0", held);
        run(1);
    }

    SceneObject& viewer_ = object("viewer");
    MouseLookCustom* look_ = nullptr;
};

TEST_F(MouseLookCustomTest, FreezesTheBodysRotationAtStart) {
    // The body is added before start(), so it is already there when the component starts.
    auto& body = viewer_.addComponent<Rigidbody>();
    start();
    run(1);
    EXPECT_TRUE(body.freezeRotation());
}

TEST_F(MouseLookCustomTest, ClickToRotateTurnsOnlyWhileHeldButAlwaysRecordsTheButton) {
    struct Case {
        bool clickToRotate;
        bool held;
        bool turns;
    };
    // Of the four combinations, just clickToRotate without the button held leaves the view still.
    const Case cases[] = {
        {false, false, true}, {false, true, true}, {true, false, false}, {true, true, true}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "clickToRotate " << c.clickToRotate << ", held " << c.held);
        look_->clickToRotate = c.clickToRotate;
        // Resetting the angles alone would not do: the pitch is built from rotationY, so the 15
        // left by the first case would make the second one 30.
        look_->rotationY = 0;
        viewer_.setLocalEulerAngles({0, 0, 0});
        drag(1, 1, c.held);
        EXPECT_EQ(look_->click, c.held);
        const Vec3 e = viewer_.localEulerAngles();
        EXPECT_TRUE(test::sameAngle(e.y, c.turns ? 15 : 0));
        EXPECT_TRUE(test::sameAngle(e.x, c.turns ? -15 : 0)) << "the view rises";
    }
}

TEST_F(MouseLookCustomTest, PitchStaysWithinTheLimitsAndAnUpwardDragRaisesTheView) {
    start();
    struct Step {
        float y;
        float rotationY;
    };
    // 15 degrees a unit; the defaults hold it in [-60, 60].
    for (const Step& s :
         {Step{2, 30}, Step{3, 60}, Step{10, 60}, Step{-5, -15}, Step{-100, -60}, Step{1, -45}}) {
        // The stored value itself is clamped, not just the view: 30 + 45 stops at 60, and a
        // further 150 leaves it there, so the drag of -5 units starts from 60 and gives 60 - 75 =
        // -15 at once. Each step depends on the one before, so their order matters.
        drag(0, s.y, false);
        EXPECT_FLOAT_EQ(look_->rotationY, s.rotationY) << s.y;
        EXPECT_TRUE(test::sameAngle(viewer_.localEulerAngles().x, -s.rotationY));
    }
}

TEST_F(MouseLookCustomTest, EachModeTurnsItsOwnAngles) {
    struct Case {
        Axes axes;
        Quat expected;  // local rotation after one drag of (1, 2) from (10, 20, 30)
        float rotationY;
    };
    const Quat from = Quat::euler(10, 20, 30);
    // MouseX turns about the own up axis and keeps the rest; the others set the pitch from rotationY
    // and clear the roll.
    const Case cases[] = {
        {Axes::MouseXAndY, Quat::euler(-35, 35, 0), 35},
        {Axes::MouseX, from * Quat::euler(0, 15, 0), 5},
        {Axes::MouseY, Quat::euler(-35, 20, 0), 35},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axes));
        look_->axes = c.axes;
        // Deliberately at odds with the pitch of 10 in the starting rotation: 5 + 2 * 15 = 35
        // shows that the new pitch comes from rotationY and not from the object's present angle.
        look_->rotationY = 5;
        viewer_.setLocalRotation(from);
        drag(1, 2, false);
        EXPECT_FLOAT_EQ(look_->rotationY, c.rotationY);
        EXPECT_TRUE(test::sameRotation(viewer_.localRotation(), c.expected));
    }
}

TEST_F(MouseLookCustomTest, ThePlayersSensitivityAndInversionScaleTheDrag) {
    using Id = PlayerSettings::Id;
    struct Case {
        int sensitivity;
        bool invertX, invertY;
        float heading, rotationY;  // after one drag of (1, 1) from rest, 15 degrees a unit
    };
    // Sensitivity is a percentage: 50 halves the 15 degrees to 7.5, and inverting X turns that
    // into -7.5, the same heading as 352.5. Inverting Y changes the sign of rotationY itself.
    const Case cases[] = {
        {100, false, false, 15, 15},
        {200, false, false, 30, 30},
        {50, true, false, 352.5f, 7.5f},
        {100, false, true, 15, -15},
    };
    start();
    PlayerSettings& player = engine().playerSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensitivity);
        player.set(Id::AimSensitivity, c.sensitivity);
        player.set(Id::InvertX, c.invertX);
        player.set(Id::InvertY, c.invertY);
        look_->rotationY = 0;
        viewer_.setLocalEulerAngles({0, 0, 0});
        drag(1, 1, false);
        EXPECT_FLOAT_EQ(look_->rotationY, c.rotationY);
        EXPECT_TRUE(test::sameAngle(viewer_.localEulerAngles().y, c.heading));
    }
}

}  // namespace
}  // namespace qb
