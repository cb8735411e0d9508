/*
 * Checks how sequences, coroutines that a component starts and that wait for frames or seconds,
 * are started, resumed, stopped and dropped. A probe component records a tag and the current frame
 * number at each step, and the tests compare those records with frame numbers worked out by hand.
 * Components are set up first, then start() leaves the frame count at 0 and run(n) steps n frames,
 * so whatever is started between runs begins in the frame last reached. The expected numbers rest
 * on frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Time.h"

namespace qb::test {
namespace {

// Sequences that write down what they did and in which frame.
class Clockwork : public Component {
public:
    // Makes Countdown callable by name through the type info, which the op test looks up and
    // invokes.
    static void describe(TypeInfo<Clockwork>& t) { t.op("Countdown", &Clockwork::Countdown); }

    struct Mark {
        std::string what;
        int64_t frame;
    };
    std::vector<Mark> marks;
    // Lets a test start sequences from inside the update phase of a frame instead of between
    // frames.
    std::function<void(Clockwork&)> onUpdate;

    void Update() override {
        if (onUpdate) onUpdate(*this);
    }

    // Also written here when set, to see the order across components.
    std::vector<std::string>* echo = nullptr;

    void mark(std::string what) {
        // The copy for echo has to come first, because the next line moves the string away.
        if (echo) echo->push_back(what);
        marks.push_back({std::move(what), time().frameCount()});
    }
    // Matches the whole tag and keeps repeats, so a sequence resumed twice in one frame shows up
    // as a doubled number and a skipped frame as a gap.
    std::vector<int64_t> framesOf(std::string_view what) const {
        std::vector<int64_t> out;
        for (const Mark& m : marks)
            if (m.what == what) out.push_back(m.frame);
        return out;
    }
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const Mark& m : marks) out.push_back(m.what);
        return out;
    }

    // The tag is taken by value so that it lives in the coroutine frame. A reference or view to
    // the caller's temporary would dangle once the body resumes after its wait.
    Sequence Wait(std::string tag, double s) {
        mark(tag + " begin");
        co_await seconds(s);
        mark(tag + " end");
    }
    Sequence WaitUnscaled(std::string tag, double s) {
        mark(tag + " begin");
        co_await unscaledSeconds(s);
        mark(tag + " end");
    }
    // Marks before it waits, so the starting frame is recorded too. The loop has no exit: the
    // sequence ends only when it is stopped or its object goes away.
    Sequence EveryFrame(std::string tag) {
        for (;;) {
            mark(tag);
            co_await nextFrame();
        }
    }
    // Marks one tick per second and then liftoff: from 3 it waits three times, from 0 it skips the
    // loop and ends without waiting at all.
    Sequence Countdown(int from) {
        for (int i = from; i > 0; --i) {
            mark("tick " + std::to_string(i));
            co_await seconds(1);
        }
        mark("liftoff");
    }
    Sequence StopsItselfAndReturns() {
        co_await nextFrame();
        // Stopping does not unwind the running body. The mark below is still written, and it is
        // the next co_await that would not return.
        stopSequence("Self");
        mark("finishes its step");
    }
    Sequence StopsItselfAndWaits() {
        co_await nextFrame();
        stopSequence("Self");
        mark("finishes its step");
        // Left running, a zero wait would resume in the next frame, so a missing "resumed" mark
        // can only come from the stop.
        co_await seconds(0);
        mark("resumed");
    }
    // Hands over to a fresh copy of itself under the same name, as a restarting timer does.
    Sequence Restarts(int round) {
        co_await nextFrame();
        mark("round " + std::to_string(round));
        if (round < 3) {
            // Stop has to precede start: it acts on every sequence of that name, so the other way
            // round it would stop the fresh copy as well.
            stopSequence("Self");
            startSequence("Self", Restarts(round + 1));
        }
        co_await nextFrame();
        mark("tail " + std::to_string(round));
    }
    Sequence StartsAnother() {
        co_await nextFrame();
        mark("outer");
        startSequence("Inner", EveryFrame("inner"));
        co_await nextFrame();
        mark("outer again");
    }
    Sequence DestroysItsObject() {
        co_await nextFrame();
        scene().destroy(object());
        mark("asked");
        co_await nextFrame();
        mark("resumed");
    }
    Sequence DeactivatesItsObject() {
        co_await nextFrame();
        object().setActive(false);
        mark("deactivated");
        co_await nextFrame();
        mark("resumed");
    }
};

class SequenceTest : public EngineFixture {
protected:
    SequenceTest() {
        // GoogleTest builds a new fixture for each test, but the function-local static registers
        // the type just once per process.
        static const bool registered = [] {
            registry().add<Clockwork>("Clockwork");
            return true;
        }();
        (void)registered;
    }
    Clockwork& clockwork(std::string name, SceneObject* parent = nullptr) {
        return object(std::move(name), parent).addComponent<Clockwork>();
    }
    void setTimeScale(float s) { engine().time().setTimeScale(s); }
};

// Both ends are included, so range(30, 33) gives four frames. It is empty when last is below
// first.
std::vector<int64_t> range(int64_t first, int64_t last) {
    std::vector<int64_t> out;
    for (int64_t f = first; f <= last; ++f) out.push_back(f);
    return out;
}

TEST_F(SequenceTest, StartRunsTheBodyAtOnceUpToItsFirstWait) {
    Clockwork& c = clockwork("C");
    start();
    run(3);
    c.startSequence("W", c.Wait("w", 1));
    ASSERT_EQ(c.marks.size(), 1u);
    EXPECT_EQ(c.marks[0].what, "w begin");
    EXPECT_EQ(c.marks[0].frame, 3);
    EXPECT_TRUE(c.isSequenceRunning("W"));
    // A body with no wait is over before start returns.
    c.startSequence("Quick", c.Countdown(0));
    EXPECT_EQ(c.framesOf("liftoff"), std::vector<int64_t>{3});
    EXPECT_FALSE(c.isSequenceRunning("Quick"));
}

TEST_F(SequenceTest, SecondsResumeOnTheFirstFrameThatReachesTheDeadline) {
    // A wait ends on the first whole frame at or past its length: 0.02 s lies between 1/60 and
    // 2/60 s, so it takes 2 frames.
    struct Case {
        double seconds;
        int64_t frames;  // after the frame it began in
    };
    // 1/60 s frames: one second is 60 frames, and zero seconds still waits for the next frame.
    const std::vector<Case> table = {{0, 1},  {1.0 / 60, 1}, {0.02, 2}, {0.5, 30},
                                     {1, 60}, {2.5, 150},    {3, 180}};
    std::vector<Clockwork*> between, inUpdate;
    for (const Case& k : table) {
        between.push_back(&clockwork("Between"));
        Clockwork& c = clockwork("InUpdate");
        // Capturing k by reference is fine because the table is const and outlives the frames run
        // here. The frame check makes Update start the sequence just once.
        c.onUpdate = [&k](Clockwork& self) {
            if (self.time().frameCount() == 4) self.startSequence("W", self.Wait("w", k.seconds));
        };
        inUpdate.push_back(&c);
    }
    start();
    run(1);
    for (size_t i = 0; i < table.size(); ++i)
        between[i]->startSequence("W", between[i]->Wait("w", table[i].seconds));
    // Reaches frame 201, past the latest expected end, 4 + 180 = 184.
    run(200);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << table[i].seconds << " s");
        EXPECT_EQ(between[i]->framesOf("w begin"), std::vector<int64_t>{1});
        EXPECT_EQ(between[i]->framesOf("w end"), std::vector<int64_t>{1 + table[i].frames});
        EXPECT_EQ(inUpdate[i]->framesOf("w begin"), std::vector<int64_t>{4});
        EXPECT_EQ(inUpdate[i]->framesOf("w end"), std::vector<int64_t>{4 + table[i].frames});
    }
}

TEST_F(SequenceTest, TimeScaleZeroFreezesSecondsButNotFrameOrUnscaledWaits) {
    Clockwork& c = clockwork("C");
    start();
    setTimeScale(0);
    c.startSequence("W", c.Wait("scaled", 1));
    c.startSequence("U", c.WaitUnscaled("unscaled", 1));
    c.startSequence("F", c.EveryFrame("frame"));
    run(300);
    EXPECT_TRUE(c.framesOf("scaled end").empty());
    EXPECT_EQ(c.framesOf("unscaled end"), std::vector<int64_t>{60});
    EXPECT_EQ(c.framesOf("frame"), range(0, 300));
    // No scaled time has passed in 300 frames, so the full second is still to come. At half speed
    // it takes 120 frames, which gives 420.
    setTimeScale(0.5f);
    run(120);
    EXPECT_EQ(c.framesOf("scaled end"), std::vector<int64_t>{420});
}

TEST_F(SequenceTest, WhatStartsOrStopsWhileEveryOtherSequenceWaitsLongIsHeardAtOnce) {
    // The scheduler has nothing due for seconds here, and must not sleep through what comes meanwhile.
    Clockwork& sleeper = clockwork("Sleeper");
    Clockwork& c = clockwork("C");
    start();
    sleeper.startSequence("Long", sleeper.Wait("long", 10));
    c.startSequence("Short", c.Wait("short", 5));
    run(30);
    c.startSequence("F", c.EveryFrame("frame"));
    run(3);
    EXPECT_EQ(c.framesOf("frame"), range(30, 33));
    c.stopSequence("Short");
    EXPECT_FALSE(c.isSequenceRunning("Short"));
    // Runs on to frame 633, beyond both deadlines: 300 for the stopped wait and 600 for the long
    // one.
    run(600);
    EXPECT_TRUE(c.framesOf("short end").empty());
    EXPECT_EQ(sleeper.framesOf("long end"), std::vector<int64_t>{600});
}

TEST_F(SequenceTest, StopByNameStopsEverySequenceOfThatNameOnThatComponentOnly) {
    Clockwork& a = clockwork("A");
    Clockwork& b = clockwork("B");
    start();
    a.startSequence("Blink", a.EveryFrame("a blink 1"));
    a.startSequence("Blink", a.EveryFrame("a blink 2"));
    a.startSequence("Other", a.EveryFrame("a other"));
    b.startSequence("Blink", b.EveryFrame("b blink"));
    run(2);
    a.stopSequence("Blink");
    // Stopping a name that is not running must leave the others alone, as the marks of "a other"
    // up to frame 5 show.
    a.stopSequence("NotRunning");
    EXPECT_FALSE(a.isSequenceRunning("Blink"));
    EXPECT_TRUE(a.isSequenceRunning("Other"));
    EXPECT_TRUE(b.isSequenceRunning("Blink"));
    run(3);
    EXPECT_EQ(a.framesOf("a blink 1"), range(0, 2));
    EXPECT_EQ(a.framesOf("a blink 2"), range(0, 2));
    EXPECT_EQ(a.framesOf("a other"), range(0, 5));
    EXPECT_EQ(b.framesOf("b blink"), range(0, 5));
    a.stopAllSequences();
    run(1);
    EXPECT_EQ(a.framesOf("a other"), range(0, 5));
    EXPECT_EQ(b.framesOf("b blink"), range(0, 6));
}

TEST_F(SequenceTest, ASequenceThatStopsItselfFinishesItsStepAndNeverResumes) {
    Clockwork& returns = clockwork("Returns");
    Clockwork& waits = clockwork("Waits");
    Clockwork& restarts = clockwork("Restarts");
    start();
    returns.startSequence("Self", returns.StopsItselfAndReturns());
    waits.startSequence("Self", waits.StopsItselfAndWaits());
    restarts.startSequence("Self", restarts.Restarts(1));
    run(10);
    EXPECT_EQ(returns.framesOf("finishes its step"), std::vector<int64_t>{1});
    EXPECT_EQ(waits.framesOf("finishes its step"), std::vector<int64_t>{1});
    EXPECT_TRUE(waits.framesOf("resumed").empty());
    EXPECT_FALSE(returns.isSequenceRunning("Self"));
    EXPECT_FALSE(waits.isSequenceRunning("Self"));
    // Only the last copy, which did not stop itself, reaches its tail.
    EXPECT_EQ(restarts.order(), (std::vector<std::string>{"round 1", "round 2", "round 3", "tail 3"}));
    // Rounds 1, 2 and 3 fall in frames 1, 2 and 3, since each new copy runs to its first wait at
    // once and resumes a frame later. The tail follows in frame 4.
    EXPECT_EQ(restarts.framesOf("tail 3"), std::vector<int64_t>{4});
    // Stopped sequences must not linger in the scheduler either.
    EXPECT_EQ(scene().scheduler().pending(), 0u);
}

TEST_F(SequenceTest, ASequenceStartedWhileOthersResumeWaitsForTheNextFrame) {
    Clockwork& c = clockwork("C");
    start();
    c.startSequence("Outer", c.StartsAnother());
    run(4);
    // Once in the frame it was started (its body up to the first wait), then once a frame.
    EXPECT_EQ(c.framesOf("inner"), range(1, 4));
    EXPECT_EQ(c.framesOf("outer again"), std::vector<int64_t>{2});
}

TEST_F(SequenceTest, AFrameWaitBegunInUpdateDoesNotEndInTheSameFrame) {
    Clockwork& c = clockwork("C");
    c.onUpdate = [](Clockwork& self) {
        if (self.time().frameCount() == 2) self.startSequence("F", self.EveryFrame("tick"));
    };
    start();
    run(4);
    EXPECT_EQ(c.framesOf("tick"), range(2, 4));
}

TEST_F(SequenceTest, SequencesResumeInTheOrderTheyWereStarted) {
    Clockwork& a = clockwork("A");
    Clockwork& b = clockwork("B");
    std::vector<std::string> calls;
    // Both components write to one list, since separate marks could not show who came first within
    // a frame.
    a.echo = b.echo = &calls;
    start();
    b.startSequence("F", b.EveryFrame("b"));
    a.startSequence("F", a.EveryFrame("a"));
    b.startSequence("G", b.Wait("b wait", 0));
    run(2);
    // The first three entries come from the starts in frame 0, the next three from frame 1, the
    // last two from frame 2. The zero-second wait keeps its place behind the frame waits started
    // before it.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "b wait begin", "b", "a", "b wait end", "b", "a"}));
}

TEST_F(SequenceTest, DeactivatingTheObjectStopsItsSequencesButDisablingTheComponentDoesNot) {
    SceneObject& parent = object("Parent");
    Clockwork& c = clockwork("C", &parent);
    Clockwork& d = clockwork("D");
    Clockwork& self = clockwork("Self");
    start();
    c.startSequence("F", c.EveryFrame("c"));
    d.startSequence("F", d.EveryFrame("d"));
    self.startSequence("S", self.DeactivatesItsObject());
    run(2);
    // Deactivating the parent is enough to stop the child's sequence, and activating it again does
    // not bring the sequence back: the marks of c end at frame 2.
    parent.setActive(false);
    d.setEnabled(false);
    EXPECT_FALSE(c.isSequenceRunning("F"));
    EXPECT_TRUE(d.isSequenceRunning("F"));
    run(2);
    parent.setActive(true);
    run(2);
    EXPECT_EQ(c.framesOf("c"), range(0, 2));
    EXPECT_EQ(d.framesOf("d"), range(0, 6));
    EXPECT_EQ(self.framesOf("deactivated"), std::vector<int64_t>{1});
    EXPECT_TRUE(self.framesOf("resumed").empty());
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    Clockwork& c = clockwork("C");
    start();
    c.object().setActive(false);
    c.startSequence("W", c.Wait("w", 0));
    run(3);
    // Not even "w begin" is there: calling Wait only creates the coroutine, and its body does not
    // run until a start is accepted.
    EXPECT_TRUE(c.marks.empty());
    EXPECT_FALSE(c.isSequenceRunning("W"));
    ASSERT_EQ(traced("error").size(), 1u);
    EXPECT_NE(traced("error")[0]["value"].get<std::string>().find("\"W\""), std::string::npos);
}

TEST_F(SequenceTest, RegisteredSequenceOpStartsWithItsIntegerArgument) {
    Clockwork& c = clockwork("C");
    start();
    run(1);
    const OpInfo* op = c.type()->op("Countdown");
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->sequence);
    {
        // The arguments are gone before the first resume, so the sequence has to hold its own copy
        // of the integer.
        std::vector<Value> args{3};
        op->invoke(c, args);
    }
    EXPECT_TRUE(c.isSequenceRunning("Countdown"));
    run(200);
    EXPECT_EQ(c.order(), (std::vector<std::string>{"tick 3", "tick 2", "tick 1", "liftoff"}));
    EXPECT_EQ(c.framesOf("tick 2"), std::vector<int64_t>{61});
    // Started in frame 1, it ticks in frames 1, 61 and 121, and lifts off one second after the
    // last tick.
    EXPECT_EQ(c.framesOf("liftoff"), std::vector<int64_t>{181});
    EXPECT_FALSE(c.isSequenceRunning("Countdown"));
}

TEST_F(SequenceTest, SequencesOfADestroyedObjectAreDroppedSafely) {
    Clockwork& doomed = clockwork("Doomed");
    Clockwork& self = clockwork("Self");
    Clockwork& host = clockwork("Host");
    Clockwork& guest = clockwork("Guest");
    start();
    doomed.startSequence("F", doomed.EveryFrame("doomed"));
    doomed.startSequence("W", doomed.Wait("w", 1));
    self.startSequence("D", self.DestroysItsObject());
    // Started by the guest on the host: it belongs to the host and outlives the guest.
    guest.onUpdate = [&host](Clockwork&) {
        // The check keeps Update from starting another copy in each frame the guest is alive.
        if (!host.isSequenceRunning("H")) host.startSequence("H", host.EveryFrame("host"));
    };
    run(2);
    scene().destroy(doomed.object());
    scene().destroy(guest.object());
    run(100);
    // Destroying between frames takes effect late in the next one: asked for after frame 2, it
    // still lets the sequence resume in frame 3.
    EXPECT_EQ(doomed.framesOf("doomed"), range(0, 3));
    EXPECT_TRUE(doomed.framesOf("w end").empty());
    EXPECT_EQ(self.framesOf("asked"), std::vector<int64_t>{1});
    EXPECT_TRUE(self.framesOf("resumed").empty());
    EXPECT_EQ(host.framesOf("host"), range(1, 102));
    // What is left is the host's endless sequence. Those of the destroyed objects are gone,
    // including the one-second wait.
    EXPECT_EQ(scene().scheduler().pending(), 1u);
}

}  // namespace
}  // namespace qb::test
