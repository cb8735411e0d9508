/*
 * Checks delayed calls that components make by operation name. Each test asks a caller component
 * to invoke something after a delay in seconds, runs a number of 60 Hz frames, and compares the
 * frame numbers that the operations recorded. Delays follow scaled time, so a frame number can be
 * worked out as the current frame plus the delay times 60, divided by the time scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Time.h"

namespace qb::test {
namespace {

class Caller : public Component {
public:
    // The names given here are what invoke() looks up. The last one is registered although it
    // takes an argument, so that its refusal can be tested.
    static void describe(TypeInfo<Caller>& t) {
        t.op("fire", &Caller::fire);
        t.op("other", &Caller::other);
        t.op("withArgument", &Caller::withArgument);
    }
    // Frame numbers at which the operations ran, one entry a call, so both the moment and the
    // number of calls can be checked.
    std::vector<int64_t> fired, others;
    void fire() { fired.push_back(time().frameCount()); }
    void other() { others.push_back(time().frameCount()); }
    // Records -1, which is no frame number, so that an unwanted call would show.
    void withArgument(int) { fired.push_back(-1); }
};

// A component type nobody registered: it has no operations to call by name.
class Unregistered : public Component {};

class InvokeTest : public EngineFixture {
protected:
    InvokeTest() {
        // The fixture is constructed anew for each test, but the static initializer runs once per
        // process, so the type is registered a single time, before the first component of it is
        // added.
        static const bool registered = [] {
            registry().add<Caller>("Caller");
            return true;
        }();
        (void)registered;
        caller = &object("Caller").addComponent<Caller>();
    }
    Caller* caller;
};

TEST_F(InvokeTest, RunsOnTheFrameThatReachesTheDelayAndNotBefore) {
    start();
    run(2);
    // Asked for at frame 2, a delay of 3 s is 180 frames, so the call is due at frame 182. The 179
    // frames below stop at 181, one short.
    caller->invoke("fire", 3);
    EXPECT_TRUE(caller->isInvoking("fire"));
    run(179);
    EXPECT_TRUE(caller->fired.empty());
    run(1);
    EXPECT_EQ(caller->fired, std::vector<int64_t>{182});
    EXPECT_FALSE(caller->isInvoking("fire"));
    run(200);
    EXPECT_EQ(caller->fired.size(), 1u);
}

TEST_F(InvokeTest, AZeroDelayRunsNextFrameAndTimeScaleZeroHoldsEveryCall) {
    start();
    caller->invoke("fire", 0);
    run(1);
    EXPECT_EQ(caller->fired, std::vector<int64_t>{1});

    engine().time().setTimeScale(0);
    // Scaled time stands still for these 1000 frames, up to frame 1001. At scale 2 the 3 s then
    // pass in 90 frames, which gives 1001 + 90 = 1091.
    caller->invoke("other", 3);
    run(1000);
    EXPECT_TRUE(caller->others.empty());
    engine().time().setTimeScale(2);
    run(89);
    EXPECT_TRUE(caller->others.empty());
    run(1);
    EXPECT_EQ(caller->others, std::vector<int64_t>{1091});
}

TEST_F(InvokeTest, CallsMadeOrCancelledWhileTheOnlyOtherWaitsLongAreHeardAtOnce) {
    start();
    caller->invoke("fire", 10);
    run(30);
    // The first call is not due before frame 600. This one must not wait for it and runs at frame
    // 31.
    caller->invoke("other", 0);
    run(1);
    EXPECT_EQ(caller->others, std::vector<int64_t>{31});
    caller->cancelInvoke("fire");
    // Goes on to frame 731, well past the 600 at which the cancelled call was due.
    run(700);
    EXPECT_TRUE(caller->fired.empty());
}

TEST_F(InvokeTest, CancelInvokeCancelsAllOrOnlyTheNamedOne) {
    start();
    caller->invoke("fire", 1);
    caller->invoke("other", 1);
    caller->cancelInvoke("fire");
    EXPECT_FALSE(caller->isInvoking("fire"));
    EXPECT_TRUE(caller->isInvoking("other"));
    run(60);
    EXPECT_TRUE(caller->fired.empty());
    EXPECT_EQ(caller->others, std::vector<int64_t>{60});

    caller->invoke("fire", 1);
    caller->invoke("other", 2);
    caller->invoke("other", 3);
    // Without a name it drops all three pending calls, including both of the same operation.
    caller->cancelInvoke();
    EXPECT_FALSE(caller->isInvoking("fire"));
    EXPECT_FALSE(caller->isInvoking("other"));
    run(300);
    EXPECT_TRUE(caller->fired.empty());
    // The one entry left is from the first half of the test.
    EXPECT_EQ(caller->others.size(), 1u);
}

TEST_F(InvokeTest, TwoInvokesOfOneOperationRunTwice) {
    start();
    caller->invoke("fire", 0.5f);
    // Equal calls are queued separately, not merged: two run at frame 30 and the third at 60.
    caller->invoke("fire", 0.5f);
    caller->invoke("fire", 1);
    run(60);
    EXPECT_EQ(caller->fired, (std::vector<int64_t>{30, 30, 60}));
}

TEST_F(InvokeTest, UnknownOrArgumentTakingOperationsLogAnErrorAndDoNothing) {
    Unregistered& stranger = object("Stranger").addComponent<Unregistered>();
    start();
    // Three ways to be refused: a name that is not registered, an operation that needs an
    // argument, and a component whose type has no operations at all.
    caller->invoke("nosuch", 0);
    caller->invoke("withArgument", 0);
    stranger.invoke("fire", 0);
    EXPECT_FALSE(caller->isInvoking("nosuch"));
    EXPECT_FALSE(caller->isInvoking("withArgument"));
    EXPECT_FALSE(stranger.isInvoking("fire"));
    run(3);
    EXPECT_TRUE(caller->fired.empty());
    std::vector<nlohmann::json> errors = traced("error");
    // Stops the test if the count differs, because the lines below index into the list.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0]["value"].get<std::string>().find("nosuch"), std::string::npos);
    EXPECT_NE(errors[1]["value"].get<std::string>().find("withArgument"), std::string::npos);
    EXPECT_EQ(scene().scheduler().pending(), 0u);
}

TEST_F(InvokeTest, PendingCallsOfADestroyedComponentAreDropped) {
    start();
    caller->invoke("fire", 1);
    scene().destroy(caller->object());
    // Twice the 60 frames after which the call would have been due.
    run(120);
    EXPECT_TRUE(caller->fired.empty());
    EXPECT_EQ(scene().scheduler().pending(), 0u);
}

}  // namespace
}  // namespace qb::test
