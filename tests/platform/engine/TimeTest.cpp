#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Time.h"

namespace qb {
namespace {

// Fixed steps the frame takes, counted up to a bound so that a frame that would never end fails.
int stepsOfFrame(Time& time, float unscaledDt) {
    constexpr int kBound = 1'000'000;
    time.beginFrame(unscaledDt);
    int steps = 0;
    while (steps < kBound && time.nextFixedStep()) ++steps;
    return steps;
}

TEST(TimeTest, AFrameAdvancesBetweenZeroAndTheLongestFrame) {
    struct Case {
        float dt;
        float advanced;
        int steps;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {1.0f / 60, 1.0f / 60, 0},
        {0.7f, 0.7f, 35},
        {Time::kMaxFrameTime, Time::kMaxFrameTime, 50},
        // A stall or a wild --dt: at 1e30 taking a step off the accumulator would change nothing.
        {1e30f, Time::kMaxFrameTime, 50},
        {inf, Time::kMaxFrameTime, 50},
        {1e-30f, 1e-30f, 0},
        {0, 0, 0},
        {-0.5f, 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt);
        Time time;
        EXPECT_EQ(stepsOfFrame(time, c.dt), c.steps);
        EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), c.advanced);
        EXPECT_FLOAT_EQ(time.deltaTime(), c.advanced);
        EXPECT_DOUBLE_EQ(time.unscaledTime(), c.advanced);
        EXPECT_DOUBLE_EQ(time.time(), c.advanced);
        // The next ordinary frame is ordinary again.
        EXPECT_LE(stepsOfFrame(time, 1.0f / 60), 1);
        EXPECT_EQ(time.frameCount(), 2);
    }
}

// A frame that owes more steps than one frame may take drops the rest: the simulation falls behind
// game time, and the frames after it do not pay the debt off either.
TEST(TimeTest, FixedStepsPerFrameAreCappedAndTheRestIsDropped) {
    Time time;
    EXPECT_EQ(time.maxFixedSteps(), 51);
    time.setTimeScale(1000);
    EXPECT_EQ(stepsOfFrame(time, 1.0f / 60), 51);
    EXPECT_EQ(stepsOfFrame(time, Time::kMaxFrameTime), 51);
    time.setTimeScale(1);
    EXPECT_EQ(stepsOfFrame(time, 1.0f / 60), 0);
    EXPECT_EQ(stepsOfFrame(time, 1.0f / 60), 1);

    // The cap follows the fixed step, so the longest frame at time scale 1 still gets all of its steps.
    time.setFixedDeltaTime(1e-4f);
    EXPECT_EQ(time.maxFixedSteps(), 10001);
    EXPECT_NEAR(stepsOfFrame(time, Time::kMaxFrameTime), 10000, 1);
}

TEST(TimeTest, ATimeScaleThatIsNotANumberStopsTime) {
    Time time;
    time.setTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(time.timeScale(), 0);
    EXPECT_EQ(stepsOfFrame(time, 0.5f), 0);
    EXPECT_EQ(time.time(), 0);
    EXPECT_DOUBLE_EQ(time.unscaledTime(), 0.5);
}

}  // namespace
}  // namespace qb
