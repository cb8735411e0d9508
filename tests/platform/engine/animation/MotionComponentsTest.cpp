#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../EngineFixture.h"
#include "platform/engine/animation/Pulse.h"
#include "platform/engine/animation/Spin.h"
#include "platform/engine/animation/StrideSwing.h"
#include "platform/engine/render/MeshRenderer.h"

namespace qb::test {
namespace {

TEST(StrideSwingMaths, AngleFollowsTheStrideAndItsWeight) {
    const struct {
        float strides, weight, angle;
    } cases[] = {
        {0, 1, 0},      {0.25f, 1, 30}, {0.5f, 1, 0},      {0.75f, 1, -30},
        {1.25f, 1, 30}, {0.25f, 0, 0},  {0.25f, 0.5f, 15}, {0.75f, 0.5f, -15},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(StrideSwing::angleAt(30, c.strides, c.weight), c.angle, 1e-4f)
            << c.strides << " strides at weight " << c.weight;
}

TEST(StrideSwingMaths, WeightEasesTowardTheSpeedAndHoldsInRange) {
    // Standing still from full swing: mostly gone within a quarter second, never below zero.
    float w = 1;
    for (int i = 0; i < 15; ++i) w = StrideSwing::easeWeight(w, 0, 4, 1.0f / 60);
    EXPECT_LT(w, 0.15f);
    EXPECT_GE(w, 0);
    // Running faster than full speed swings no wider than full.
    w = 0;
    for (int i = 0; i < 120; ++i) w = StrideSwing::easeWeight(w, 40, 4, 1.0f / 60);
    EXPECT_NEAR(w, 1, 1e-3f);
    EXPECT_LE(w, 1);
    // Half speed settles at half the swing; no full speed set means no swing.
    for (int i = 0; i < 120; ++i) w = StrideSwing::easeWeight(w, 2, 4, 1.0f / 60);
    EXPECT_NEAR(w, 0.5f, 1e-3f);
    EXPECT_EQ(StrideSwing::easeWeight(0, 3, 0, 1.0f / 60), 0);
}

class MotionComponentsTest : public EngineFixture {};

float angleFromRest(const SceneObject& o, Quat rest) {
    const Vec3 a = rest * -Vec3::up(), b = o.localRotation() * -Vec3::up();
    return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) * kRad2Deg;
}

// A leg under a walking body swings, pairs keep opposite sides, and a body that stops or is set
// down somewhere else brings the legs back to rest instead of whirling them.
TEST_F(MotionComponentsTest, LegsSwingWhileTheBodyWalksAndRestWhenItStands) {
    SceneObject& body = object("body");
    SceneObject& front = object("front", &body);
    SceneObject& back = object("back", &body);
    front.setLocalEulerAngles({0, 0, 10});
    const Quat rest = front.localRotation();
    auto& f = front.addComponent<StrideSwing>();
    auto& b = back.addComponent<StrideSwing>();
    b.phase = 0.5f;
    start();
    run(1);

    float widest = 0;
    int opposite = 0, frames = 0;
    for (int i = 0; i < 60; ++i) {
        body.setPosition(body.position() + Vec3::forward() * (4 * kFrame));
        run(1);
        widest = std::max(widest, angleFromRest(front, rest));
        // Mirror images about rest: the pair's x-rotations have opposite signs mid-stride.
        const float fx = (rest.inverse() * front.localRotation()).eulerAngles().x;
        const float bx = back.localRotation().eulerAngles().x;
        auto signedAngle = [](float deg) { return deg > 180 ? deg - 360 : deg; };
        if (std::fabs(signedAngle(fx)) > 5) {
            ++frames;
            if (signedAngle(fx) * signedAngle(bx) < 0) ++opposite;
        }
    }
    EXPECT_GT(widest, 20);
    EXPECT_LE(widest, f.amplitude + 0.5f);
    EXPECT_GT(frames, 10);
    EXPECT_EQ(opposite, frames);

    run(30);  // standing
    EXPECT_LT(angleFromRest(front, rest), 1);

    body.setPosition({500, 0, 500});  // a respawn, not a sprint
    run(1);
    EXPECT_LT(angleFromRest(front, rest), f.amplitude * 0.5f);
    run(30);
    EXPECT_LT(angleFromRest(front, rest), 1);
}

TEST_F(MotionComponentsTest, SpinTurnsAtItsSpeedAroundItsAxisAndHoldsWhenPaused) {
    SceneObject& prop = object("prop");
    prop.setLocalEulerAngles({90, 0, 0});  // lying on its side: the spin stays about its own axis
    auto& s = prop.addComponent<Spin>();
    s.speed = 90;
    start();
    run(1);
    const Vec3 axisBefore = prop.rotation() * Vec3::up();
    const Vec3 armBefore = prop.rotation() * Vec3::right();
    run(60);
    EXPECT_NEAR(dot(prop.rotation() * Vec3::up(), axisBefore), 1, 1e-4f);
    EXPECT_NEAR(dot(prop.rotation() * Vec3::right(), armBefore), 0, 0.05f);  // a quarter turn

    engine().time().setTimeScale(0);
    const Quat held = prop.rotation();
    run(10);
    const Quat now = prop.rotation();
    EXPECT_NEAR(std::fabs(held.x * now.x + held.y * now.y + held.z * now.z + held.w * now.w), 1, 1e-5f);
}

TEST(PulseLevel, SmoothWaveAndBlink) {
    const struct {
        float periods;
        bool blink;
        float level;
    } cases[] = {
        {0, false, 0},   {0.25f, false, 0.5f}, {0.5f, false, 1}, {1.5f, false, 1}, {0, true, 1},
        {0.2f, true, 1}, {0.3f, true, 0},      {0.9f, true, 0},  {1.1f, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Pulse::level(c.periods, c.blink), c.level, 1e-5f)
            << c.periods << (c.blink ? " blinking" : " smooth");
}

TEST_F(MotionComponentsTest, PulseDimsTheMeshColourAndSwellsTheObject) {
    SceneObject& ring = object("ring");
    ring.setLocalScale({2, 2, 2});
    auto& mesh = ring.addComponent<MeshRenderer>();
    mesh.color = {1, 0.5f, 0.2f, 1};
    auto& p = ring.addComponent<Pulse>();
    p.period = 1;
    p.low = 0.25f;
    p.swell = 0.5f;
    start();
    run(1);
    float dimmest = 1, brightest = 0, largest = 0;
    for (int i = 0; i < 60; ++i) {
        run(1);
        dimmest = std::min(dimmest, mesh.color.r);
        brightest = std::max(brightest, mesh.color.r);
        largest = std::max(largest, ring.localScale().x);
        EXPECT_NEAR(mesh.color.g, mesh.color.r * 0.5f, 1e-5f);  // the hue holds
        EXPECT_EQ(mesh.color.a, 1);
    }
    EXPECT_NEAR(dimmest, 0.25f, 0.02f);
    EXPECT_NEAR(brightest, 1, 0.02f);
    EXPECT_NEAR(largest, 3, 0.05f);
}

// A ring of segments throbs as one under its Pulse; a part with a Pulse of its own keeps to it.
TEST_F(MotionComponentsTest, PulseReachesTheMeshesBelowItButNotThoseWithTheirOwn) {
    SceneObject& ring = object("ring");
    std::vector<MeshRenderer*> segments;
    for (int i = 0; i < 3; ++i) {
        auto& m = object("segment" + std::to_string(i), &ring).addComponent<MeshRenderer>();
        m.color = {1, 1, 1, 1};
        segments.push_back(&m);
    }
    SceneObject& beacon = object("beacon", &ring);
    auto& light = object("bulb", &beacon).addComponent<MeshRenderer>();
    light.color = {1, 0, 0, 1};
    auto& own = beacon.addComponent<Pulse>();
    own.blink = true;
    own.low = 0;
    auto& p = ring.addComponent<Pulse>();
    p.low = 0.5f;
    start();
    run(1);
    bool blinkedOff = false;
    for (int i = 0; i < 60; ++i) {
        run(1);
        for (const MeshRenderer* s : segments) EXPECT_FLOAT_EQ(s->color.r, segments[0]->color.r);
        EXPECT_GE(segments[0]->color.r, 0.5f - 1e-5f);
        blinkedOff = blinkedOff || light.color.r == 0;  // the ring alone never takes it below half
    }
    EXPECT_TRUE(blinkedOff);
}

}  // namespace
}  // namespace qb::test
