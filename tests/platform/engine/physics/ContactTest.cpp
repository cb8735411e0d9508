/*
 * Steps small physics scenes and compares the contact callbacks they cause with an expected log.
 * Objects passed to listen() write lines such as "zone enter ball" to the shared log_: enter and
 * exit for triggers, begin and end for solid contacts. A test builds its objects and listeners,
 * calls start(), then advances with steps() and checks the log. The log keeps growing through a
 * test, so later expectations repeat the earlier lines. ElementsAre also fixes the order of the
 * two sides, while logged() only counts one line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/engine/physics/CharacterCapsule.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, TriggerReportsEnterAndExitOnceEachAsABallPassesThrough) {
    SceneObject& zone = trigger("zone", {0, 0, 0}, {2, 2, 2});
    SceneObject& b = ball("ball", {-3, 0, 0}, 0.25f);
    // Without gravity the ball flies straight along x.
    body(b).setUseGravity(false);
    body(b).setVelocity({5, 0, 0});
    listen(zone);
    listen(b);
    start();
    // The ball touches the zone after 1.75 units (from -3 to -1.25) and is clear of it after 4.25.
    // The first 30 steps have to end between the two, and the next 30 beyond.
    steps(30);
    EXPECT_THAT(log_, ElementsAre("zone enter ball", "ball enter zone"));
    steps(30);
    EXPECT_THAT(log_, ElementsAre("zone enter ball", "ball enter zone", "zone exit ball", "ball exit zone"));
    EXPECT_NEAR(body(b).velocity().x, 5, 1e-4f) << "a trigger blocks nothing";
}

TEST_F(ContactTest, SolidContactBeginsOnLandingAndEndsOnLeaving) {
    SceneObject& f = floor();
    SceneObject& b = ball("ball", {0, 1, 0});
    listen(f);
    listen(b);
    start();
    // Long enough to land and lie still, so the log also shows that a lasting contact does not
    // begin again on later steps.
    steps(60);
    EXPECT_THAT(log_, ElementsAre("floor begin ball", "ball begin floor"));
    body(b).setVelocity({0, 5, 0});
    steps(5);
    EXPECT_THAT(log_,
                ElementsAre("floor begin ball", "ball begin floor", "floor end ball", "ball end floor"));
}

// Callbacks of a step come after every FixedUpdate of that step and before the next one's.
TEST_F(ContactTest, CallbacksFollowTheStepThatCausedThem) {
    // Writes into the same log as the contact listener, so the order of updates and callbacks can
    // be read from one list. It holds the log by reference, so the log must outlive the component.
    struct Stepper : Component {
        explicit Stepper(std::vector<std::string>& log) : log(log) {}
        void FixedUpdate() override { log.push_back("fixed"); }
        void Update() override { log.push_back("update"); }
        std::vector<std::string>& log;
    };
    trigger("zone", {0, 0, 0}, {2, 2, 2});
    // With radius 0.25 the ball reaches x = -0.95, just past the zone's face at -1, so it overlaps
    // without having to move.
    SceneObject& b = ball("ball", {-1.2f, 0, 0}, 0.25f);
    body(b).setUseGravity(false);
    listen(b);
    b.addComponent<Stepper>(log_);
    start();
    // The ball touches the zone from the first step, of a frame that holds two.
    run(1, 2 * kStep);
    // The second "fixed" has no enter after it because the contact is still going on. Update runs
    // once, after both steps of the frame.
    EXPECT_THAT(log_, ElementsAre("fixed", "ball enter zone", "fixed", "update"));
}

// Which pairs report, by what each side is.
enum class Kind { Static, Trigger, Dynamic, Kinematic, Character };
const char* kindName(Kind k) {
    // Indexed by the enum's value, so the names must stay in the order of Kind. They also become
    // parts of test names, which allow no spaces or punctuation.
    static const char* names[] = {"Static", "Trigger", "Dynamic", "Kinematic", "Character"};
    return names[static_cast<int>(k)];
}
struct PairCase {
    Kind a, b;
    const char* expected;  // what a hears of b, or "" for nothing
};
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << kindName(c.a) << " and " << kindName(c.b);
}

class Pairs : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {
protected:
    // Builds one side of a pair. Only Dynamic and Kinematic get a Rigidbody; Static and Trigger
    // are bare colliders, and a Character has its capsule instead of a box. Gravity is off so that
    // nothing falls away from its partner.
    SceneObject& make(const std::string& name, Kind k, Vec3 at) {
        SceneObject& o = object(name);
        o.setPosition(at);
        if (k == Kind::Character) {
            o.addComponent<CharacterCapsule>();
        } else {
            o.addComponent<BoxCollider>().setTrigger(k == Kind::Trigger);
            if (k == Kind::Dynamic || k == Kind::Kinematic) {
                Rigidbody& rb = o.addComponent<Rigidbody>();
                rb.setUseGravity(false);
                rb.setKinematic(k == Kind::Kinematic);
            }
        }
        listen(o);
        return o;
    }
};

TEST_P(Pairs, ReportOnlyWhenSomethingMoves) {
    const PairCase& c = GetParam();
    make("a", c.a, {0, 0, 0});
    // Offset by only 0.5 and 0.2, so the two overlap from the start and no approach is needed.
    make("b", c.b, {0.5f, 0.2f, 0});
    start();
    steps(2);
    if (*c.expected == 0) {
        // The whole log must be empty, so a callback of any kind from either side fails the case.
        EXPECT_THAT(log_, IsEmpty());
        return;
    }
    // Counts just this line, so neither the order of the sides nor a later end, when solid bodies
    // push each other apart, affects the result.
    EXPECT_EQ(logged(std::string("a ") + c.expected + " b"), 1u);
    EXPECT_EQ(logged(std::string("b ") + c.expected + " a"), 1u);
}

// The table follows two rules. A solid pair reports only if at least one side is Dynamic. A
// trigger reports a Dynamic, Kinematic or Character partner, but not a Static one or another
// trigger.
INSTANTIATE_TEST_SUITE_P(
    ContactTest, Pairs,
    ::testing::Values(
        PairCase{Kind::Static, Kind::Static, ""}, PairCase{Kind::Static, Kind::Trigger, ""},
        PairCase{Kind::Static, Kind::Kinematic, ""}, PairCase{Kind::Static, Kind::Character, ""},
        PairCase{Kind::Kinematic, Kind::Kinematic, ""}, PairCase{Kind::Kinematic, Kind::Character, ""},
        PairCase{Kind::Static, Kind::Dynamic, "begin"}, PairCase{Kind::Dynamic, Kind::Dynamic, "begin"},
        PairCase{Kind::Kinematic, Kind::Dynamic, "begin"}, PairCase{Kind::Character, Kind::Dynamic, "begin"},
        PairCase{Kind::Trigger, Kind::Dynamic, "enter"}, PairCase{Kind::Trigger, Kind::Kinematic, "enter"},
        PairCase{Kind::Trigger, Kind::Character, "enter"}, PairCase{Kind::Trigger, Kind::Trigger, ""}),
    [](const auto& info) { return std::string(kindName(info.param.a)) + "And" + kindName(info.param.b); });

// Leaving mid-contact, in each way, ends the contact with no callback; coming back begins it again.
struct LeaveCase {
    const char* name;
    // Called with false to take the ball out of contact and with true to undo exactly that.
    std::function<void(SceneObject& ball, bool on)> set;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class Leaving : public PhysicsFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, EndsSilentlyAndComesBackWithANewBegin) {
    SceneObject& f = floor();
    // A parent for the ball, needed by the case that deactivates the parent; the other cases leave
    // it alone.
    SceneObject& holder = object("holder");
    SceneObject& b = object("ball", &holder);
    b.setPosition({0, 0.5f, 0});
    b.addComponent<SphereCollider>();
    b.addComponent<Rigidbody>();
    listen(f);
    listen(b);
    start();
    steps(5);
    // An ASSERT, because the silence checked below means nothing unless the contact had begun.
    ASSERT_THAT(log_, ElementsAre("floor begin ball", "ball begin floor"));
    GetParam().set(b, false);
    steps(5);
    // The log is unchanged: neither side hears an end.
    EXPECT_THAT(log_, ElementsAre("floor begin ball", "ball begin floor"));
    GetParam().set(b, true);
    steps(5);
    // The second pair of begins shows that the old contact was forgotten; had it been kept as
    // ongoing, the return would be silent.
    EXPECT_THAT(log_,
                ElementsAre("floor begin ball", "ball begin floor", "floor begin ball", "ball begin floor"));
}

INSTANTIATE_TEST_SUITE_P(
    ContactTest, Leaving,
    ::testing::Values(
        LeaveCase{"Deactivated", [](SceneObject& b, bool on) { b.setActive(on); }},
        LeaveCase{"ParentDeactivated", [](SceneObject& b, bool on) { b.parent()->setActive(on); }},
        LeaveCase{"ColliderDisabled",
                  [](SceneObject& b, bool on) { b.getComponent<SphereCollider>()->setEnabled(on); }},
        // Without its body the ball is static, and static against static never touches.
        LeaveCase{"BodyDisabled",
                  [](SceneObject& b, bool on) { b.getComponent<Rigidbody>()->setEnabled(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, DestroyedMidContactEndsSilently) {
    SceneObject& f = floor();
    SceneObject& b = ball("ball", {0, 0.5f, 0});
    listen(f);
    listen(b);
    start();
    steps(5);
    // Called between steps, so the ball is gone before the next step could report anything about
    // it.
    scene().destroy(b);
    steps(5);
    EXPECT_THAT(log_, ElementsAre("floor begin ball", "ball begin floor"));
    EXPECT_TRUE(b.destroyed());
}

// A callback may take the other object out: what the step still owes it is skipped, nothing crashes.
TEST_F(ContactTest, CallbackDeactivatingTheOtherSkipsItsSideOfTheEvent) {
    SceneObject& f = floor();
    listen(ball("a", {-2, 0.5f, 0}));
    listen(ball("b", {2, 0.5f, 0}));
    // The hook runs as the floor hears of each ball, before that ball has been told. Switching the
    // ball off there cancels its own "begin floor" line, and the floor still hears of b after a is
    // gone.
    listen(f).on = [](const std::string&, SceneObject& other) { other.setActive(false); };
    start();
    steps(5);
    EXPECT_THAT(log_, ElementsAre("floor begin a", "floor begin b"));
}

TEST_F(ContactTest, CallbackDestroyingTheOtherStillLetsItHearThisStep) {
    SceneObject& f = floor();
    SceneObject& b = ball("ball", {0, 0.5f, 0});
    listen(b);
    // Unlike deactivating, destroying here leaves the other object able to receive its half of the
    // event.
    listen(f).on = [&](const std::string&, SceneObject& other) { other.scene().destroy(other); };
    start();
    steps(5);
    // Destruction waits for the end of the frame, as everywhere else.
    EXPECT_THAT(log_, ElementsAre("floor begin ball", "ball begin floor"));
    EXPECT_TRUE(b.destroyed());
}

TEST_F(ContactTest, CallbackTakingATriggerOutSkipsTheRestOfItsEvents) {
    SceneObject& zone = trigger("zone", {0, 0, 0}, {4, 2, 4});
    for (int i = 0; i < 4; ++i) {
        // The centres are at -1.5, -0.5, 0.5 and 1.5 with radius 0.25, so all four lie inside the
        // zone and none touches another.
        SceneObject& b = ball("ball" + std::to_string(i), {-1.5f + i, 0, 0}, 0.25f);
        body(b).setUseGravity(false);
        // Every ball carries the hook, so whichever is told first switches the zone off for the
        // others.
        listen(b).on = [](const std::string&, SceneObject& other) { other.setActive(false); };
    }
    listen(zone);
    start();
    steps(3);
    // The first ball's callback took the zone out; every later enter of that step was skipped.
    EXPECT_THAT(log_, ElementsAre("zone enter ball0", "ball0 enter zone"));
    // The balls have not left, so switching the zone on again counts as a new enter.
    zone.setActive(true);
    steps(1);
    EXPECT_EQ(logged("ball0 enter zone"), 2u) << "back, it is entered again";
}

// Colliders on a child of a body: the body's object hears their contacts too, and the other side
// hears of a collision with the body's object, of a trigger with the collider's own.
TEST_F(ContactTest, ChildCollidersReportToTheBodysObject) {
    SceneObject& f = floor();
    // Reaches from the floor up to y = 1, so the falling feet enter it before landing and then
    // rest inside it.
    SceneObject& zone = trigger("zone", {0, 0.5f, 0}, {2, 1, 2});
    SceneObject& wolf = object("wolf");
    wolf.setPosition({0, 2, 0});
    wolf.addComponent<Rigidbody>();
    SceneObject& feet = object("feet", &wolf);
    // Only the child has a collider; the wolf has just the body, so whatever the wolf hears comes
    // through its child.
    feet.addComponent<SphereCollider>().setRadius(0.3f);
    listen(f);
    listen(zone);
    listen(wolf);
    listen(feet);
    start();
    steps(60);
    EXPECT_EQ(logged("zone enter feet"), 1u);
    EXPECT_EQ(logged("feet enter zone"), 1u);
    EXPECT_EQ(logged("wolf enter zone"), 1u);
    EXPECT_EQ(logged("floor begin wolf"), 1u);
    EXPECT_EQ(logged("feet begin floor"), 1u);
    EXPECT_EQ(logged("wolf begin floor"), 1u);
    // The sphere is centred on the wolf's origin, so at rest the body is one radius, 0.3, above
    // the floor.
    EXPECT_NEAR(wolf.position().y, 0.3f, 0.02f);
}

TEST_F(ContactTest, MovingAStaticColliderMovesItsCollisionObject) {
    SceneObject& zone = trigger("zone", {10, 0, 0}, {1, 1, 1});
    SceneObject& b = ball("ball", {0, 0, 0}, 0.25f);
    body(b).setUseGravity(false);
    listen(b);
    start();
    steps(2);
    EXPECT_THAT(log_, IsEmpty());
    // The zone now spans x from 0.1 to 1.1 and the ball reaches 0.25, so they overlap although the
    // ball never moved.
    zone.setPosition({0.6f, 0, 0});
    steps(1);
    EXPECT_THAT(log_, ElementsAre("ball enter zone"));
    // At a tenth of its size the zone spans only 0.55 to 0.65, out of the ball's reach.
    zone.setLocalScale({0.1f, 0.1f, 0.1f});
    steps(1);
    EXPECT_THAT(log_, ElementsAre("ball enter zone", "ball exit zone")) << "shrunk away from the ball";
}

TEST_F(ContactTest, TurningIntoATriggerRejoinsTheWorld) {
    SceneObject& f = floor();
    SceneObject& b = ball("ball", {0, 0.5f, 0});
    listen(b);
    start();
    steps(5);
    f.getComponent<BoxCollider>()->setTrigger(true);
    steps(20);
    // No "ball end floor" comes between the two: the solid contact is dropped silently, and the
    // overlap is then reported as a trigger enter.
    EXPECT_THAT(log_, ElementsAre("ball begin floor", "ball enter floor"));
    EXPECT_LT(b.position().y, 0) << "falls through";
}

}  // namespace
}  // namespace qb::test
