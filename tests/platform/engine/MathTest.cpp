/*
 * Checks Euler angles, interpolation, angle wrapping and look rotations against tables of worked
 * cases. Rotations are compared by where they carry the axes, because a quaternion and its
 * negation, or two different angle triples, can describe the same turn. Angles are compared modulo
 * 360 where only the direction counts, and as plain numbers where range or sign is part of the
 * contract. The tests share no state, and the table loops label their rows with SCOPED_TRACE so
 * that a failure names its input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MathExpect.h"
#include "platform/engine/Math.h"

namespace qb::test {
namespace {

TEST(EulerAngles, ReadBackTheSameAnglesInZeroTo360) {
    // Pitch stays inside (-90, 90): there the triple read back is the one written, wrapped.
    const std::vector<Vec3> table = {
        {0, 0, 0},       {10, 20, 30},  {-45, 90, 0},   {80, -170, 45},   {-80, 359, -1},
        {30, 180, 180},  {0, -0.5f, 0}, {85, 270, -90}, {-12.5f, 725, 3}, {1e-3f, -1e-3f, 359.999f},
        {45, -45, -135}, {-60, 0, 179}, {5, 360, 0},    {0, 0, -360},     {-89, 10, 20},
    };
    for (Vec3 in : table) {
        SCOPED_TRACE(show(in));
        Quat q = Quat::euler(in);
        Vec3 out = q.eulerAngles();
        // The range needs its own check, since sameAngle would accept 360 or -90 as well. For
        // example {-12.5, 725, 3} must come back as {347.5, 5, 3}.
        for (float a : {out.x, out.y, out.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // The tolerance is wider than the default because rounding in the quaternion grows when it
        // is turned back into angles near vertical pitch, as in the -89 row.
        EXPECT_TRUE(sameAngle(out.x, in.x, 2e-3f));
        EXPECT_TRUE(sameAngle(out.y, in.y, 2e-3f));
        EXPECT_TRUE(sameAngle(out.z, in.z, 2e-3f));
        EXPECT_TRUE(sameRotation(Quat::euler(out), q));
    }
}

TEST(EulerAngles, PitchPastVerticalAndGimbalLockReadBackTheSameRotation) {
    // These triples have other names; what must survive is the rotation itself.
    const std::vector<Vec3> table = {{100, 0, 0}, {180, 0, 0}, {-135, 30, 10}, {90, 0, 0},
                                     {90, 40, 0}, {-90, 0, 0}, {-90, 200, 0},  {270, 15, 0}};
    // Pitch 100 is the same rotation as {80, 180, 180}. At pitch 90 or -90, yaw and roll turn
    // about the same axis, so only their combination can be recovered and comparing the angles one
    // by one would fail.
    for (Vec3 in : table) {
        SCOPED_TRACE(show(in));
        Quat q = Quat::euler(in);
        Vec3 out = q.eulerAngles();
        for (float a : {out.x, out.y, out.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        EXPECT_TRUE(sameRotation(Quat::euler(out), q, 2e-3f));
    }
}

TEST(EulerAngles, ZeroReadsBackAsPlainZero) {
    // A negative zero would show as "-0" wherever an angle is printed.
    Vec3 e = Quat::identity().eulerAngles();
    for (float a : {e.x, e.y, e.z}) {
        // Negative zero compares equal to zero, so this line alone would let it through; the sign
        // bit has to be tested separately.
        EXPECT_EQ(a, 0.0f);
        EXPECT_FALSE(std::signbit(a));
    }
}

TEST(EulerAngles, PositiveYawTurnsForwardTowardRightAndPositivePitchLooksDown) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
    };
    // Sine and cosine of 45 degrees, about 0.7071. Yaw 45 turns forward (0, 0, 1) to (h, 0, h),
    // and pitch 45 tips it down to (0, -h, h).
    const float h = std::sqrt(0.5f);
    const std::vector<Case> table = {
        {{0, 90, 0}, {1, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}},
        {{0, 45, 0}, {h, 0, h}},
        {{0, 180, 0}, {0, 0, -1}},
        {{45, 0, 0}, {0, -h, h}},
        {{-45, 0, 0}, {0, h, h}},
        {{90, 0, 0}, {0, -1, 0}},
        {{0, 0, 90}, {0, 0, 1}},
        {{30, 90, 0}, {std::cos(30 * kDeg2Rad), -0.5f, 0}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(show(c.euler));
        EXPECT_TRUE(nearVec(Quat::euler(c.euler) * Vec3::forward(), c.forward));
    }
}

TEST(EulerAngles, RollThenPitchThenYawAboutTheFixedAxes) {
    // A quaternion product acts from right to left, so the roll written last is the one applied
    // first.
    auto composed = [](Vec3 e) {
        return Quat::angleAxis(e.y, Vec3::up()) * Quat::angleAxis(e.x, Vec3::right()) *
               Quat::angleAxis(e.z, Vec3::forward());
    };
    for (Vec3 e : std::vector<Vec3>{{90, 90, 0}, {90, 0, 90}, {0, 90, 90}, {30, 60, 90}, {-20, 135, 45}}) {
        SCOPED_TRACE(show(e));
        EXPECT_TRUE(sameRotation(Quat::euler(e), composed(e)));
        // The same order applied one rotation at a time to a vector.
        for (Vec3 v : {Vec3::right(), Vec3::up(), Vec3::forward(), Vec3{1, 2, 3}}) {
            Vec3 stepped = Quat::angleAxis(e.z, Vec3::forward()) * v;
            stepped = Quat::angleAxis(e.x, Vec3::right()) * stepped;
            stepped = Quat::angleAxis(e.y, Vec3::up()) * stepped;
            EXPECT_TRUE(nearVec(Quat::euler(e) * v, stepped));
        }
    }
    // Cases where another order lands elsewhere: pitch acts before yaw, roll before pitch.
    EXPECT_TRUE(nearVec(Quat::euler(90, 90, 0) * Vec3::forward(), {0, -1, 0}));
    // Roll takes right to up (0, 1, 0), then pitch takes up to forward (0, 0, 1). With pitch
    // first, right would not move and roll would leave it at (0, 1, 0).
    EXPECT_TRUE(nearVec(Quat::euler(90, 0, 90) * Vec3::right(), {0, 0, 1}));
    EXPECT_TRUE(nearVec(Quat::euler(0, 0, 90) * Vec3::right(), {0, 1, 0}));
}

TEST(Interpolation, ParameterIsClampedToZeroOne) {
    const Quat a = Quat::euler(0, 10, 0), b = Quat::euler(0, 80, 0);
    const Color ca{0, 0, 0, 0}, cb{1, 0.5f, 0.25f, 1};
    // Both values lie outside the range. Unclamped, lerp from 2 to 4 would give 0 at t = -1 and 6
    // at t = 2.
    for (float t : {-1.0f, 2.0f}) {
        SCOPED_TRACE(t);
        const bool low = t < 0;
        EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, t), low ? 2.0f : 4.0f);
        EXPECT_TRUE(nearVec(lerp(Vec3{1, 2, 3}, Vec3{3, 2, 1}, t), low ? Vec3{1, 2, 3} : Vec3{3, 2, 1}));
        // Colours are compared exactly: at a clamped end the result must be the end colour itself,
        // not one that is merely close.
        EXPECT_EQ(lerp(ca, cb, t), low ? ca : cb);
        EXPECT_TRUE(sameRotation(slerp(a, b, t), low ? a : b));
        EXPECT_TRUE(sameAngle(lerpAngle(350, 10, t), low ? 350.0f : 10.0f));
    }
    EXPECT_FLOAT_EQ(clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(clamp01(0.25f), 0.25f);
}

TEST(Interpolation, LerpAngleGoesTheShortWayRound) {
    struct Case {
        float a, b, t, expected;
    };
    const std::vector<Case> table = {
        {350, 10, 0.5f, 0},     {350, 10, 0.25f, 355}, {10, 350, 0.5f, 0},
        {10, 350, 0.75f, 355},  {0, 90, 0.5f, 45},     {0, 270, 0.5f, 315},
        {-170, 170, 0.5f, 180}, {720, 10, 1, 10},      {0, 190, 0.5f, 275},
    };
    // The turn follows the signed shortest difference. From 0 to 190 that is -170, so half way is
    // -85, which is 275; from 0 to 270 it is -90, so half way is 315.
    for (const Case& c : table) {
        SCOPED_TRACE(::testing::Message() << c.a << " -> " << c.b << " at " << c.t);
        EXPECT_TRUE(sameAngle(lerpAngle(c.a, c.b, c.t), c.expected));
    }
}

TEST(Interpolation, SlerpKeepsUnitLengthAndTakesTheShortArc) {
    const Quat a = Quat::identity(), b = Quat::euler(0, 90, 0);
    EXPECT_TRUE(sameRotation(slerp(a, b, 0.5f), Quat::euler(0, 45, 0)));
    // The same end rotation written with the opposite sign must not send it the long way round.
    const Quat negB{-b.x, -b.y, -b.z, -b.w};
    // Read literally, the negated quaternion is a turn of -270 degrees, and half of it would be
    // yaw -135 instead of 45.
    EXPECT_TRUE(sameRotation(slerp(a, negB, 0.5f), Quat::euler(0, 45, 0)));
    Quat m = slerp(Quat::euler(10, 20, 30), Quat::euler(-40, 200, 5), 0.3f);
    // The squared length is checked on an uneven pair and fraction, because a quaternion that
    // drifts from unit length would scale the vectors it rotates.
    EXPECT_NEAR(m.x * m.x + m.y * m.y + m.z * m.z + m.w * m.w, 1.0f, 1e-5f);
}

TEST(Angles, WrapAngleLandsInZeroTo360) {
    struct Case {
        float in, out;
    };
    const std::vector<Case> table = {
        {0, 0},
        {-0.0f, 0},
        {360, 0},
        {720, 0},
        {-360, 0},
        {-720, 0},
        {-90, 270},
        {370, 10},
        {-0.159f, 359.841f},
        {359.5f, 359.5f},
        {-1e-7f, 0},
        {-359.5f, 0.5f},
        {1080.25f, 0.25f},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.in);
        float w = wrapAngle(c.in);
        EXPECT_GE(w, 0.0f);
        // The upper bound is exclusive, which -1e-7 puts to the test: adding 360 to it in float
        // rounds to exactly 360, so the result has to become 0.
        EXPECT_LT(w, 360.0f);
        // Inputs such as -0.0 and -360 can leave a negative zero behind, which the comparison
        // below cannot tell from 0.
        EXPECT_FALSE(std::signbit(w));
        EXPECT_NEAR(w, c.out, 1e-3f);
    }
}

TEST(Angles, DeltaAngleIsTheSignedShortestTurn) {
    struct Case {
        float a, b, d;
    };
    const std::vector<Case> table = {{0, 10, 10},    {10, 0, -10},   {350, 10, 20}, {10, 350, -20},
                                     {0, 180, 180},  {0, -180, 180}, {180, 0, 180}, {0, 540, 180},
                                     {-720, 30, 30}, {90, -90, 180}, {1, 1, 0}};
    for (const Case& c : table) {
        SCOPED_TRACE(::testing::Message() << c.a << " -> " << c.b);
        // Results lie above -180 and up to 180 inclusive, so a half turn reads as +180 from either
        // side: both 0 to -180 and 180 to 0 give 180. The check is a plain one because the sign
        // matters here.
        EXPECT_NEAR(deltaAngle(c.a, c.b), c.d, 1e-4f);
    }
}

TEST(LookRotation, ForwardPointsAtTheDirectionWithUpAsCloseAsItCan) {
    const std::vector<Vec3> dirs = {{0, 0, 1},  {1, 0, 0},   {-1, 0, 0},     {0, 0, -1},      {1, 1, 1},
                                    {0, -1, 1}, {-3, 2, -5}, {0.01f, -1, 0}, {2, -0.5f, 0.1f}};
    // The directions are deliberately not all unit length. Exactly vertical ones are left out
    // because world up then no longer defines a roll; {0.01, -1, 0} comes close.
    for (Vec3 d : dirs) {
        SCOPED_TRACE(show(d));
        Quat q = Quat::lookRotation(d);
        EXPECT_TRUE(nearVec(q * Vec3::forward(), d.normalized()));
        Vec3 up = q * Vec3::up();
        // Up stays in the plane of world up and forward, on world up's side.
        EXPECT_NEAR(dot(up, d.normalized()), 0.0f, 1e-4f);
        // A level right axis means no roll; together with up.y above zero it leaves exactly one
        // possible orientation.
        EXPECT_NEAR(dot(q * Vec3::right(), Vec3::up()), 0.0f, 1e-4f);
        EXPECT_GT(up.y, 0.0f);
    }
    EXPECT_TRUE(sameRotation(Quat::lookRotation({1, 0, 0}), Quat::euler(0, 90, 0)));
    EXPECT_TRUE(sameRotation(Quat::lookRotation({0, -1, 1}), Quat::euler(45, 0, 0)));
    // With an explicit up of +x while looking forward, the head tilts toward the right, which is a
    // roll of -90.
    EXPECT_TRUE(sameRotation(Quat::lookRotation({0, 0, 1}, {1, 0, 0}), Quat::euler(0, 0, -90)));
}

TEST(LookRotation, StraightUpOrDownMatchesLookingAlmostThere) {
    // A camera tilting onto the vertical must not spin half a turn when it gets there.
    for (float y : {1.0f, -1.0f}) {
        SCOPED_TRACE(y);
        Quat exact = Quat::lookRotation({0, y, 0});
        EXPECT_TRUE(nearVec(exact * Vec3::forward(), {0, y, 0}));
        // World up is parallel to an exact vertical, so a cross product of the two vanishes and
        // the roll must come from elsewhere. Comparing with a direction a hair off the vertical
        // demands that the result be continuous there, with yaw 0.
        EXPECT_TRUE(sameRotation(exact, Quat::lookRotation({0, y, 1e-4f}), 1e-3f));
        EXPECT_TRUE(sameRotation(exact, Quat::euler(y > 0 ? -90.0f : 90.0f, 0, 0), 1e-3f));
    }
    // A zero vector has no direction; the answer is the identity instead of a division by zero
    // length.
    EXPECT_TRUE(sameRotation(Quat::lookRotation({0, 0, 0}), Quat::identity()));
}

}  // namespace
}  // namespace qb::test
