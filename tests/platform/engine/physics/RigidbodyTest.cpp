#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "PhysicsFixture.h"
#include "platform/engine/physics/CapsuleCollider.h"

namespace qb::test {
namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, FallsUnderGravityAndComesToRestOnABox) {
    floor();
    SceneObject& b = ball("ball", {0, 5, 0});
    start();
    steps(25);
    // Half a second of free fall, stepped as Bullet steps it: v += g dt, then y += v dt.
    float fallen = 9.81f * kStep * kStep * (25 * 26 / 2);
    EXPECT_NEAR(b.position().y, 5 - fallen, 1e-3f);
    EXPECT_NEAR(body(b).velocity().y, -9.81f * 0.5f, 1e-3f);
    steps(150);
    EXPECT_NEAR(b.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body(b).velocity().length(), 0, 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodyStaysPutUntilMovedAndPushesDynamicOnes) {
    SceneObject& pusher = box("pusher", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = pusher.addComponent<Rigidbody>();
    rb.setKinematic(true);
    SceneObject& pushed = ball("pushed", {1.5f, 0, 0});
    body(pushed).setUseGravity(false);
    start();
    steps(20);
    expectNear(pusher.position(), {0, 0, 0}, 1e-6f);
    for (int i = 0; i < 25; ++i) {
        rb.movePosition(pusher.position() + Vec3{0.05f, 0, 0});
        steps(1);
    }
    // It went where it was sent, and what stood in the way moved on ahead of it.
    expectNear(pusher.position(), {1.25f, 0, 0}, 1e-4f);
    EXPECT_GT(pushed.position().x, 2.2f);
    EXPECT_GT(body(pushed).velocity().x, 0.5f);
    // Turned back to dynamic, it falls.
    rb.setKinematic(false);
    steps(10);
    EXPECT_LT(pusher.position().y, -0.1f);
}

// A tall box dropped on a corner tips over, unless its rotation is frozen.
TEST_F(RigidbodyTest, FrozenRotationKeepsTheBodyAsItWas) {
    floor();
    Quat tilted = Quat::euler(0, 0, 30);
    SceneObject* blocks[2];
    for (bool frozen : {false, true}) {
        SceneObject& b = box(frozen ? "frozen" : "free", {frozen ? 5.0f : -5.0f, 2, 0}, {0.5f, 2, 0.5f});
        b.setRotation(tilted);
        b.addComponent<Rigidbody>().setFreezeRotation(frozen);
        blocks[frozen] = &b;
    }
    start();
    for (SceneObject* b : blocks) body(*b).addTorque({0, 0, 5}, ForceMode::VelocityChange);
    steps(100);
    EXPECT_GT(angle(blocks[0]->rotation(), tilted), 20);
    EXPECT_LT(angle(blocks[1]->rotation(), tilted), 0.01f);
    EXPECT_EQ(body(*blocks[1]).angularVelocity(), Vec3::zero());
    EXPECT_LT(blocks[1]->position().y, 1.5f) << "it still falls";
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    bool ownAxes;
    Vec3 velocity;  // after one step, for 10 units along z on a body of 2 kg turned 90° about y
};
void PrintTo(const ForceCase& c, std::ostream* os) {
    *os << c.name;
}

class Forces : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, ChangeVelocityByModeAndAxes) {
    const ForceCase& c = GetParam();
    SceneObject& b = ball("ball", {0, 0, 0});
    b.setEulerAngles({0, 90, 0});  // own z is world x
    Rigidbody& rb = body(b);
    rb.setMass(2);
    rb.setUseGravity(false);
    start();
    if (c.ownAxes)
        rb.addRelativeForce({0, 0, 10}, c.mode);
    else
        rb.addForce({0, 0, 10}, c.mode);
    EXPECT_EQ(rb.velocity(), Vec3::zero()) << "nothing happens before the step";
    steps(1);
    expectNear(rb.velocity(), c.velocity, 1e-4f);
    // A force lasts one step.
    steps(1);
    expectNear(rb.velocity(), c.velocity, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    RigidbodyTest, Forces,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, false, {0, 0, 0.1f}},
                      ForceCase{"Acceleration", ForceMode::Acceleration, false, {0, 0, 0.2f}},
                      ForceCase{"Impulse", ForceMode::Impulse, false, {0, 0, 5}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, false, {0, 0, 10}},
                      ForceCase{"RelativeForce", ForceMode::Force, true, {0.1f, 0, 0}},
                      ForceCase{"RelativeImpulse", ForceMode::Impulse, true, {5, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TorqueCase {
    const char* name;
    ForceMode mode;
    bool ownAxes;
    Vec3 angularVelocity;  // after one step, for 2 units about y on a 2 kg ball of radius 0.5 pitched 90°
};
void PrintTo(const TorqueCase& c, std::ostream* os) {
    *os << c.name;
}

class Torques : public PhysicsFixture, public ::testing::WithParamInterface<TorqueCase> {};

TEST_P(Torques, SpinByModeAndAxes) {
    const TorqueCase& c = GetParam();
    SceneObject& b = ball("ball", {0, 0, 0});
    b.setEulerAngles({90, 0, 0});  // own y is world z
    Rigidbody& rb = body(b);
    rb.setMass(2);
    rb.setUseGravity(false);
    rb.setAngularDrag(0);
    start();
    if (c.ownAxes)
        rb.addRelativeTorque({0, 2, 0}, c.mode);
    else
        rb.addTorque({0, 2, 0}, c.mode);
    steps(1);
    expectNear(rb.angularVelocity(), c.angularVelocity, 1e-3f);
}

// A solid ball: I = 2/5 m r² = 0.2.
INSTANTIATE_TEST_SUITE_P(
    RigidbodyTest, Torques,
    ::testing::Values(TorqueCase{"Torque", ForceMode::Force, false, {0, 0.2f, 0}},
                      TorqueCase{"AngularAcceleration", ForceMode::Acceleration, false, {0, 0.04f, 0}},
                      TorqueCase{"AngularImpulse", ForceMode::Impulse, false, {0, 10, 0}},
                      TorqueCase{"RelativeTorque", ForceMode::Force, true, {0, 0, 0.2f}},
                      TorqueCase{"RelativeSpin", ForceMode::VelocityChange, true, {0, 0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, SettingThePositionTeleportsAndKeepsTheVelocity) {
    SceneObject& b = ball("ball", {0, 0, 0});
    Rigidbody& rb = body(b);
    rb.setUseGravity(false);
    rb.setVelocity({3, 0, 0});
    start();
    steps(5);
    expectNear(b.position(), {0.3f, 0, 0}, 1e-4f);
    b.setPosition({10, 5, 0});
    steps(1);
    expectNear(b.position(), {10.06f, 5, 0}, 1e-4f);
    expectNear(rb.velocity(), {3, 0, 0}, 1e-4f);
}

TEST_F(RigidbodyTest, TeleportingAParentCarriesTheBodyAlong) {
    SceneObject& holder = object("holder");
    SceneObject& b = object("ball", &holder);
    b.addComponent<SphereCollider>();
    b.addComponent<Rigidbody>().setUseGravity(false);
    start();
    holder.setPosition({0, 0, 7});
    steps(1);
    expectNear(b.position(), {0, 0, 7}, 1e-4f);
    expectNear(b.localPosition(), {0, 0, 0}, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsByOneOverOnePlusDragTimesStep) {
    SceneObject& b = ball("ball", {0, 0, 0});
    Rigidbody& rb = body(b);
    rb.setUseGravity(false);
    rb.setDrag(5);
    rb.setVelocity({10, 0, 0});
    start();
    steps(10);
    EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 / (1 + 5 * kStep), 10), 1e-3f);
}

// Mass and inertia come from the colliders: an off-centre collider puts the centre of mass there,
// and the body turns about it.
TEST_F(RigidbodyTest, TurnsAboutTheCentreOfItsColliders) {
    SceneObject& b = object("rod");
    b.addComponent<CapsuleCollider>().setCenter({0, 1, 0});
    Rigidbody& rb = b.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setAngularDrag(0);
    rb.setAngularVelocity({0, 0, kPi});
    start();
    steps(50);
    // Half a turn about the capsule's middle takes the object's origin from its foot to its top.
    expectNear(b.position(), {0, 2, 0}, 0.02f);
    EXPECT_NEAR(angle(b.rotation(), Quat::identity()), 180, 1);
}

TEST_F(RigidbodyTest, ScaleSizesTheShapes) {
    floor();
    SceneObject& b = ball("ball", {0, 3, 0});
    b.setLocalScale({2, 2, 2});
    start();
    steps(150);
    EXPECT_NEAR(b.position().y, 1.0f, 0.02f);
}

TEST_F(RigidbodyTest, RigidbodyAddedAfterItsCollidersTakesThemOver) {
    floor();
    SceneObject& b = box("crate", {0, 3, 0}, {1, 1, 1});
    start();
    steps(5);
    EXPECT_EQ(b.position().y, 3) << "static until it has a body";
    b.addComponent<Rigidbody>();
    steps(150);
    EXPECT_NEAR(b.position().y, 0.5f, 0.02f);
    // Without its body again, it stays where it came to rest.
    b.getComponent<Rigidbody>()->setEnabled(false);
    Vec3 rest = b.position();
    steps(20);
    EXPECT_EQ(b.position(), rest);
}

}  // namespace
}  // namespace qb::test
