// The Bézier wanderer: its curve formulas, the smooth continuation, the history of control points
// capped at 22, and how speed, disabling and enabling move it along the current curve.
#include <gtest/gtest.h>

#include "../../platform/engine/EngineFixture.h"
#include "../../platform/engine/MathExpect.h"
#include "app/AllTypes.h"
#include "game/effects/Bezier.h"
#include "game/effects/BezierRandomSpline.h"
#include "game/effects/Demo3SpeedControl.h"
#include "game/effects/MotionControl.h"

namespace qb {
namespace {

TEST(BezierTest, PointAndDerivativeWithTheParameterClamped) {
    const Vec3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 0}, p3{4, 0, 1};
    struct Case {
        float t;
        Vec3 point, derivative;
    };
    for (const Case& c :
         {Case{0, p0, {3, 6, 0}}, Case{-2, p0, {3, 6, 0}}, Case{1, p3, {3, -6, 3}}, Case{7, p3, {3, -6, 3}},
          // u = t = 0.5: (p0 + 3 p1 + 3 p2 + p3) / 8 and 0.75 (p1-p0) + 1.5 (p2-p1) + 0.75 (p3-p2)
          Case{0.5f, {2, 1.5f, 0.125f}, {4.5f, 0, 0.75f}}}) {
        EXPECT_TRUE(test::nearVec(Bezier::GetPoint(p0, p1, p2, p3, c.t), c.point)) << c.t;
        EXPECT_TRUE(test::nearVec(Bezier::GetFirstDerivative(p0, p1, p2, p3, c.t), c.derivative)) << c.t;
    }
}

class BezierRandomSplineTest : public test::EngineFixture {
protected:
    BezierRandomSplineTest() { registerAllTypes(); }
    BezierRandomSpline& wanderer(float speed = 1) {
        SceneObject& o = object("wanderer");
        o.setPosition({10, 20, 30});
        auto& w = o.addComponent<BezierRandomSpline>();
        w.speed = speed;
        return w;
    }
    static Vec3 point(const BezierRandomSpline& w, float t) {
        return Bezier::GetPoint(w.points[0], w.points[1], w.points[2], w.points[3], t);
    }
};

TEST_F(BezierRandomSplineTest, StartsFromItsPlaceWithRandomPointsInTheCube) {
    BezierRandomSpline& w = wanderer(0);
    start();
    ASSERT_EQ(w.points.size(), 4u);
    EXPECT_TRUE(w.initialized);
    EXPECT_TRUE(test::nearVec(w.points[0], {10, 20, 30}));
    EXPECT_TRUE(test::nearVec(w.initialPos, {10, 20, 30}));
    EXPECT_EQ(w.GizmoPoints, w.points);
    EXPECT_EQ(w.CurveCount(), 1);
    for (int i = 0; i < 50; ++i) {
        const Vec3 p = w.GenerateRandomPoint();
        EXPECT_LE(std::abs(p.x - 10), 5);
        EXPECT_LE(std::abs(p.y - 20), 5);
        EXPECT_LE(std::abs(p.z - 30), 5);
    }
}

TEST_F(BezierRandomSplineTest, EachNewCurveContinuesTheLastWithTheSameTangent) {
    BezierRandomSpline& w = wanderer(0);
    start();
    for (int i = 0; i < 5; ++i) {
        const Vec3 oldP2 = w.points[2], oldP3 = w.points[3];
        w.AddCurve();
        ASSERT_EQ(w.points.size(), 4u);
        EXPECT_TRUE(test::nearVec(w.points[0], oldP3));
        EXPECT_TRUE(test::nearVec(w.points[1] - w.points[0], oldP3 - oldP2));
        EXPECT_TRUE(test::nearVec(w.GizmoPoints.back(), w.points[3]));
    }
}

TEST_F(BezierRandomSplineTest, TheHistoryHoldsAtMost22Points) {
    BezierRandomSpline& w = wanderer(0);
    start();
    const size_t expected[] = {7, 10, 13, 16, 19, 22, 22, 22, 22, 22};
    for (size_t n : expected) {
        w.AddCurve();
        EXPECT_EQ(w.GizmoPoints.size(), n);
    }
    // The last seven curves: the history ends on the current curve.
    EXPECT_TRUE(test::nearVec(w.GizmoPoints[18], w.points[0]));
    EXPECT_TRUE(test::nearVec(w.GizmoPoints[21], w.points[3]));
}

TEST_F(BezierRandomSplineTest, SpeedSetsTheFramesPerCurve) {
    BezierRandomSpline& w = wanderer(25);  // four frames a curve
    start();
    // The first step ran as it was enabled; three more reach the end, exactly on p3.
    Vec3 p3 = w.points[3];
    run(3);
    EXPECT_TRUE(test::nearVec(w.object().position(), p3));
    EXPECT_EQ(w.GizmoPoints.size(), 4u);
    // The next frame starts the next curve and takes its first step.
    run(1);
    EXPECT_EQ(w.GizmoPoints.size(), 7u);
    EXPECT_TRUE(test::nearVec(w.points[0], p3));
    EXPECT_TRUE(test::nearVec(w.object().position(), point(w, 0.25f)));
    // It faces along the path.
    const Vec3 ahead = (point(w, 0.26f) - point(w, 0.24f)).normalized();
    EXPECT_TRUE(test::nearVec(w.object().forward(), ahead, 1e-3f));
    EXPECT_NEAR(w.splineSpeed,
                (Bezier::GetFirstDerivative(w.points[0], w.points[1], w.points[2], w.points[3], 0.25f) -
                 w.object().position())
                    .length(),
                1e-3f);
}

TEST_F(BezierRandomSplineTest, SpeedZeroHoldsItWhereItIsFacingAlongTheCurve) {
    BezierRandomSpline& w = wanderer(5);
    start();
    run(5);
    w.speed = 0;
    run(1);
    const Vec3 at = w.object().position();
    const Vec3 facing = w.object().forward();
    run(200);
    EXPECT_EQ(w.GizmoPoints.size(), 4u);
    EXPECT_TRUE(test::nearVec(w.object().position(), at));
    EXPECT_TRUE(test::nearVec(w.object().forward(), facing));
}

TEST_F(BezierRandomSplineTest, NegativeSpeedRestsAtTheCurvesStart) {
    BezierRandomSpline& w = wanderer(-3);
    start();
    run(200);
    EXPECT_EQ(w.GizmoPoints.size(), 4u);
    EXPECT_TRUE(test::nearVec(w.object().position(), w.points[0]));
}

TEST_F(BezierRandomSplineTest, ReEnablingGoesOverTheCurrentCurveAgainFromItsStart) {
    BezierRandomSpline& w = wanderer(10);
    start();
    run(14);  // into the second curve
    ASSERT_EQ(w.GizmoPoints.size(), 7u);
    const auto points = w.points;
    w.setEnabled(false);
    run(30);
    EXPECT_EQ(w.points, points) << "the movement stops";
    w.setEnabled(true);
    EXPECT_EQ(w.points, points) << "no new curve";
    EXPECT_TRUE(test::nearVec(w.object().position(), point(w, 0.1f)));
}

TEST_F(BezierRandomSplineTest, DemoSpeedControlSetsTheSpeed) {
    BezierRandomSpline& w = wanderer(1);
    auto& control = object("control").addComponent<Demo3SpeedControl>();
    control.motionControl = &w;
    start();
    control.ChangeSpeed(100);
    EXPECT_EQ(w.speed, 100);
    run(3);
    // The first frame reaches the end; each later one starts a curve and crosses it at once.
    EXPECT_EQ(w.GizmoPoints.size(), 10u);
}

class MotionControlTest : public test::EngineFixture {
protected:
    MotionControlTest() {
        registerAllTypes();
        SceneObject& o = object("spark");
        motion = &o.addComponent<MotionControl>();
        motion->speed = 0;
        burst = &object("burst", &o);
        burst->setAuthoredActive(false);
        motion->burst = burst;
    }
    // The frame step reads the speed the sequences wrote the frame before; a test writes it there.
    void frameAtSpeed(float s) {
        motion->splineSpeed = s;
        run(1);
    }
    MotionControl* motion = nullptr;
    SceneObject* burst = nullptr;
};

TEST_F(MotionControlTest, SetsUpWhenEnabledNotAtStart) {
    start();
    EXPECT_TRUE(motion->initialized);
    EXPECT_EQ(motion->points.size(), 4u);
}

TEST_F(MotionControlTest, ASpeedJumpBurstsForASecondAndAHalfAtMostOnceInFiveSeconds) {
    start();
    frameAtSpeed(1);
    frameAtSpeed(20);
    EXPECT_FALSE(burst->activeSelf()) << "no burst in the first 5 seconds of game time";
    run(300);  // past 5 s
    frameAtSpeed(1);
    frameAtSpeed(6.5f);  // a jump of 5.5
    EXPECT_TRUE(burst->activeSelf());
    const float started = motion->T0;
    EXPECT_NEAR(started, engine().time().time(), 1e-4);
    run(60);
    frameAtSpeed(1);
    frameAtSpeed(50);  // within 5 s of the last burst
    EXPECT_EQ(motion->T0, started);
    run(30);
    EXPECT_FALSE(burst->activeSelf()) << "it stops emitting after 1.5 s";
    run(240);  // 5.5 s since the burst
    frameAtSpeed(1);
    frameAtSpeed(5.9f);  // a jump of 4.9 is not enough
    EXPECT_FALSE(burst->activeSelf());
    frameAtSpeed(12);
    EXPECT_TRUE(burst->activeSelf());
}

}  // namespace
}  // namespace qb
