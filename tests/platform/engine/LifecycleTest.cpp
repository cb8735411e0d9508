/*
 * Pins down the order in which the engine calls components: waking on load or activation,
 * starting, the steps within a frame, disabling and destruction. Probes write each callback to a
 * shared journal, and functions placed in their "on" table run inside a callback to provoke
 * changes at awkward moments. Activation and enabling take effect inside the call that makes them,
 * while Start and the steps need a frame, so tests compare the journal before and after run(). A
 * second group counts fixed steps against scaled frame time, including extreme values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Time.h"

namespace qb::test {
namespace {

using Journal = std::vector<std::string>;

class LifecycleTest : public EngineFixture {};

// Never finishes by itself. The probe is held by reference across every wait, so it must outlive
// the sequence.
Sequence noteEveryFrame(Probe& p) {
    for (;;) {
        p.note("sequence");
        co_await nextFrame();
    }
}

TEST_F(LifecycleTest, LoadAwakensEachActiveObjectInOrderThenStartsBeforeTheFirstStep) {
    SceneObject& a = probe("A").object();
    probe("B", &a);
    SceneObject& c = probe("C").object();
    // C's child E has its own flag set, yet it stays silent as well, because its parent is
    // inactive.
    c.setAuthoredActive(false);
    probe("E", &c);
    probe("D");
    start();
    // Each object receives both Awake and OnEnable before the next one is woken, a parent ahead of
    // its child.
    EXPECT_EQ(journal(),
              (Journal{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "D.Awake", "D.OnEnable"}));

    journal().clear();
    run(1);  // 1/60 s has not filled a 0.02 s fixed step yet
    EXPECT_EQ(journal(), (Journal{"A.Start", "B.Start", "D.Start", "A.Update", "B.Update", "D.Update",
                                  "A.LateUpdate", "B.LateUpdate", "D.LateUpdate"}));
    journal().clear();
    // Two frames make 0.0333 s, enough for one step of 0.02 s, and all fixed steps come before the
    // first Update.
    run(1);
    EXPECT_EQ(journal(), (Journal{"A.FixedUpdate", "B.FixedUpdate", "D.FixedUpdate", "A.Update", "B.Update",
                                  "D.Update", "A.LateUpdate", "B.LateUpdate", "D.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeSeesEveryObjectOfTheLoadedHierarchy) {
    // Awake is where components look up their neighbours; they are all there and active by then.
    Probe& a = probe("A");
    Probe& b = probe("B", &a.object());
    Probe& d = probe("D");
    std::vector<Probe*> inChildren, inScene;
    bool childActive = false;
    // A is the first to wake, so whatever it finds here was in place before any Awake ran.
    a.on["Awake"] = [&](Probe& self) {
        self.object().getComponentsInChildren(inChildren);
        inScene = self.scene().findObjectsOfType<Probe>();
        childActive = b.object().activeInHierarchy();
    };
    start();
    EXPECT_TRUE(childActive);
    EXPECT_EQ(inChildren, (std::vector<Probe*>{&a, &b}));
    EXPECT_EQ(inScene, (std::vector<Probe*>{&a, &b, &d}));
}

TEST_F(LifecycleTest, AFrameRunsInputStepsSequencesCallsLateStepsPresentThenDestruction) {
    Probe& p = probe("P");
    Probe& victim = probe("V");
    victim.journalSteps = false;
    // The sequence runs up to its first wait inside this call, which is why its first note comes
    // directly after P.Start and ahead of V.Start.
    p.on["Start"] = [](Probe& self) { self.startSequence("Loop", noteEveryFrame(self)); };
    p.on["Update"] = [&victim](Probe& self) {
        // A zero delay still means the next frame: requested in frame 1, the ping comes in frame
        // 2, after the resumed sequence.
        if (self.time().frameCount() == 1) self.invoke("ping", 0);
        // Only marks the end of the victim: its OnDisable and OnDestroy come after that frame has
        // been presented.
        if (self.time().frameCount() == 2) self.scene().destroy(victim.object());
    };
    engine().onInput = [this] { journal().push_back("input"); };
    engine().onPresent = [this] { journal().push_back("present"); };
    start();
    journal().clear();
    run(2);
    EXPECT_EQ(journal(),
              (Journal{"P.Start", "P.sequence", "V.Start", "input", "P.Update", "P.LateUpdate", "present",
                       // frame 2
                       "input", "P.FixedUpdate", "P.Update", "P.sequence", "P.ping", "P.LateUpdate",
                       "present", "V.OnDisable", "V.OnDestroy"}));
}

TEST_F(LifecycleTest, AnObjectWokenByInputStartsBeforeTheFixedSteps) {
    Probe& late = probe("L");
    late.object().setAuthoredActive(false);
    start();
    run(1);
    journal().clear();
    // Components are also started after input, not just at the top of the frame. Otherwise L would
    // get its FixedUpdate, due in this second frame, before its Start.
    engine().onInput = [&] {
        journal().push_back("input");
        if (!late.object().activeSelf()) late.object().setActive(true);
    };
    run(1);
    EXPECT_EQ(journal(), (Journal{"input", "L.Awake", "L.OnEnable", "L.Start", "L.FixedUpdate", "L.Update",
                                  "L.LateUpdate"}));
}

struct FixedCase {
    float timeScale;
    int frames;
    // Expected count: frames / 60 * timeScale / 0.02, rounded down. 60 frames at scale 2 are 2 s
    // and give 100 steps, at scale 0.5 they give 25, and at scale 0 none.
    int steps;
};

// Lets the test framework print a failing case in words instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const FixedCase& c) {
    return os << c.frames << " frames at time scale " << c.timeScale;
}

class FixedStepTest : public EngineFixture, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, FixedStepsFollowScaledTime) {
    Probe& p = probe("P");
    p.journalSteps = false;
    int steps = 0;
    p.on["FixedUpdate"] = [&steps](Probe& self) {
        ++steps;
        EXPECT_TRUE(self.time().inFixedStep());
        // deltaTime() depends on who asks: the fixed step in here, the scaled frame time in
        // Update.
        EXPECT_FLOAT_EQ(self.time().deltaTime(), 0.02f);
    };
    p.on["Update"] = [](Probe& self) {
        EXPECT_FALSE(self.time().inFixedStep());
        EXPECT_FLOAT_EQ(self.time().deltaTime(), kFrame * self.time().timeScale());
    };
    engine().time().setTimeScale(GetParam().timeScale);
    start();
    run(GetParam().frames);
    EXPECT_EQ(steps, GetParam().steps);
}

// 50 Hz fixed steps on 60 Hz frames: five steps in every six frames.
INSTANTIATE_TEST_SUITE_P(Rates, FixedStepTest,
                         ::testing::Values(FixedCase{1, 1, 0}, FixedCase{1, 2, 1}, FixedCase{1, 6, 5},
                                           FixedCase{1, 60, 50}, FixedCase{1, 6000, 5000},
                                           FixedCase{0, 600, 0}, FixedCase{0.5f, 60, 25},
                                           FixedCase{2, 60, 100}));

TEST_F(LifecycleTest, FixedStepsComeFiveInEverySixFrames) {
    Probe& p = probe("P");
    p.journalSteps = false;
    int steps = 0;
    std::vector<int> perFrame;
    p.on["FixedUpdate"] = [&steps](Probe&) { ++steps; };
    // Update runs after the frame's fixed steps, so the counter holds exactly this frame's steps
    // and can be reset for the next.
    p.on["Update"] = [&](Probe&) {
        perFrame.push_back(steps);
        steps = 0;
    };
    start();
    run(12);
    // In milliseconds, the accumulator reaches 16.7 (no step), then 33.3, 30, 26.7, 23.3 and 20,
    // with 20 taken off each time. It is then empty and the pattern repeats.
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
}

TEST_F(LifecycleTest, AZeroFixedStepIsRaisedToTheSmallestStep) {
    // Left at zero, the frame would never drain its accumulator.
    engine().time().setFixedDeltaTime(0);
    EXPECT_FLOAT_EQ(engine().time().fixedDeltaTime(), 1e-4f);
    Probe& p = probe("P");
    p.journalSteps = false;
    int steps = 0;
    p.on["FixedUpdate"] = [&steps](Probe&) { ++steps; };
    start();
    run(1);
    // A frame of 1/60 s holds 166.7 steps of 0.0001 s. The 166 whole ones run.
    EXPECT_EQ(steps, 166);
}

// A frame of any length ends: a wild frame time or time scale makes the simulation fall behind.
TEST_F(LifecycleTest, AFrameOfAnyLengthOrTimeScaleEnds) {
    Probe& p = probe("P");
    p.journalSteps = false;
    int steps = 0;
    p.on["FixedUpdate"] = [&steps](Probe&) { ++steps; };
    start();
    // The frame time is cut to kMaxFrameTime before it is used, which leaves room for 50 steps of
    // 0.02 s.
    run(1, 1e30f);
    EXPECT_EQ(steps, 50);
    EXPECT_DOUBLE_EQ(engine().time().unscaledTime(), Time::kMaxFrameTime);
    // Far too short to fill another step, so the count stands still.
    run(1, 1e-30f);
    EXPECT_EQ(steps, 50);
    // Here the frame time is ordinary and only the scaled time is huge, so it is the cap on steps
    // per frame that ends the frame.
    engine().time().setTimeScale(1e30f);
    run(1);
    EXPECT_EQ(steps, 50 + engine().time().maxFixedSteps());
}

TEST_F(LifecycleTest, AnInitiallyInactiveObjectAwakensOnItsFirstActivationOnly) {
    Probe& c = probe("C");
    c.object().setAuthoredActive(false);
    start();
    run(2);
    EXPECT_TRUE(journal().empty());
    c.object().setActive(true);
    // Both callbacks ran inside setActive(); Start waits for the next frame.
    EXPECT_EQ(journal(), (Journal{"C.Awake", "C.OnEnable"}));
    run(1);
    c.object().setActive(false);
    c.object().setActive(true);
    run(1);
    // The second activation repeats OnEnable only: Awake and Start happen once in a component's
    // life.
    EXPECT_EQ(journalOf({"Awake", "OnEnable", "Start", "OnDisable"}),
              (Journal{"C.Awake", "C.OnEnable", "C.Start", "C.OnDisable", "C.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsSubtreeAndTracesOnlyTheFlagThatChanged) {
    SceneObject& p = probe("P").object();
    Probe& k = probe("K", &p);
    Probe& q = probe("Q", &p);
    // Inactive by its own flag, so it is not woken on load and hears nothing when the parent goes.
    q.object().setAuthoredActive(false);
    start();
    run(1);
    journal().clear();

    p.setActive(false);
    EXPECT_EQ(journal(), (Journal{"P.OnDisable", "K.OnDisable"}));
    // The child keeps its own flag, which is what lets it come back with the parent.
    EXPECT_TRUE(k.object().activeSelf());
    EXPECT_FALSE(k.object().activeInHierarchy());
    EXPECT_FALSE(k.isActiveAndEnabled());
    journal().clear();
    run(2);
    EXPECT_TRUE(journal().empty());

    // The child's own flag changes under an inactive parent: nothing wakes yet.
    q.object().setActive(true);
    EXPECT_TRUE(journal().empty());
    p.setActive(true);
    // Setting the flag to the value it already has calls nothing and traces nothing.
    p.setActive(true);
    EXPECT_EQ(journal(), (Journal{"P.OnEnable", "K.OnEnable", "Q.Awake", "Q.OnEnable"}));

    std::vector<std::pair<std::string, bool>> flags;
    for (const auto& e : traced("active"))
        flags.emplace_back(e["obj"].get<std::string>(), e["value"].get<bool>());
    // K never appears, since only its inherited state changed. Q appears before the second P
    // because its flag changed while the parent was still inactive.
    EXPECT_EQ(flags, (std::vector<std::pair<std::string, bool>>{{"P", false}, {"Q", true}, {"P", true}}));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsStepsUntilEnabledAgain) {
    Probe& x = probe("X");
    Probe& asleep = object("Y").addComponent<Probe>();
    // Switched off on an active object: the component still gets its Awake on load, but no
    // OnEnable.
    asleep.setEnabled(false);
    Probe& off = probe("Z");
    off.object().setAuthoredActive(false);
    start();
    EXPECT_EQ(journal(), (Journal{"X.Awake", "X.OnEnable", "Y.Awake"}));
    run(1);
    journal().clear();

    x.setEnabled(false);
    // A repeated switch-off must not send a second OnDisable.
    x.setEnabled(false);
    EXPECT_EQ(journal(), (Journal{"X.OnDisable"}));
    EXPECT_FALSE(x.isActiveAndEnabled());
    run(2);
    EXPECT_EQ(journal(), (Journal{"X.OnDisable"}));
    x.setEnabled(true);
    asleep.setEnabled(true);
    run(1);
    // Y has its first Start now, on the first frame it is enabled. X was started earlier and only
    // resumes its steps.
    EXPECT_EQ(journalOf({"OnEnable", "Start", "Update"}),
              (Journal{"X.OnEnable", "Y.OnEnable", "Y.Start", "X.Update", "Y.Update"}));

    // On an inactive object the flag only takes effect when the object wakes.
    journal().clear();
    off.setEnabled(false);
    // Wakes the object with the component off, so Z gets Awake alone. OnEnable follows when it is
    // switched on below.
    off.object().setActive(true);
    off.setEnabled(true);
    EXPECT_EQ(journal(), (Journal{"Z.Awake", "Z.OnEnable"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringAwakeWakesInsideTheCallBeforeItsOwnerEnables) {
    Probe& a = probe("A");
    a.on["Awake"] = [](Probe& self) {
        // The new component is awake and enabled when this call returns, while A itself still
        // waits for its own OnEnable.
        self.object().addComponent<Probe>("A2");
        self.note("Awake done");
    };
    start();
    EXPECT_EQ(journal(), (Journal{"A.Awake", "A2.Awake", "A2.OnEnable", "A.Awake done", "A.OnEnable"}));
    journal().clear();
    run(1);
    // Starts follow the order of the components, not the order of enabling, in which A2 came
    // first.
    EXPECT_EQ(journalOf({"Start"}), (Journal{"A.Start", "A2.Start"}));
}

TEST_F(LifecycleTest, AComponentSwitchedOffInItsAwakeIsNeverEnabledOrDisabled) {
    Probe& p = probe("P");
    p.on["Awake"] = [](Probe& self) { self.setEnabled(false); };
    start();
    run(2);
    // Without an OnEnable there is no Start and no step either, in spite of the two frames.
    EXPECT_EQ(journal(), (Journal{"P.Awake"}));
    p.setEnabled(true);
    run(1);
    EXPECT_EQ(journalOf({"Awake", "OnEnable", "Start", "OnDisable"}),
              (Journal{"P.Awake", "P.OnEnable", "P.Start"}));
}

TEST_F(LifecycleTest, ACallbackThatDeactivatesItsOwnObjectStopsTheRestOfTheWake) {
    Probe& a = probe("A");
    probe("B", &a.object());
    // Added after B was created, but an object's own components wake before those of its children,
    // as the last journal shows.
    a.object().addComponent<Probe>("A2");
    // Takes effect at once: A gets no OnEnable, and neither A2 nor B is woken.
    a.on["Awake"] = [](Probe& self) { self.object().setActive(false); };
    start();
    EXPECT_EQ(journal(), (Journal{"A.Awake"}));
    journal().clear();
    a.on.clear();
    a.object().setActive(true);
    // A has had its Awake and is only enabled. The others were never reached, so they wake in full
    // now.
    EXPECT_EQ(journal(), (Journal{"A.OnEnable", "A2.Awake", "A2.OnEnable", "B.Awake", "B.OnEnable"}));
}

// A component with no per-frame step is started only by the frame's start pass, which looks only
// while something live still waits for its Start: one that wakes many frames late, one switched off
// and on before its first frame, one whose Start wakes another created after it (started in the same
// pass, in creation order) and one whose object went away again before the frame all come right.
class StartOnly : public Component {
public:
    static void describe(TypeInfo<StartOnly>&) {}
    void Start() override {
        // Writes to the probes' journal, so the same helpers read these entries.
        Probe::journal().push_back(object().name() + ".Start");
        if (then) then();
    }
    // Optional; runs inside Start, after the journal entry, to let a test change the scene in the
    // middle of the start pass.
    std::function<void()> then;
};

TEST_F(LifecycleTest, AComponentWithoutStepsStartsInTheFirstFrameItIsLive) {
    static const bool registered = [] {
        registry().add<StartOnly>("StartOnly");
        return true;
    }();
    (void)registered;
    // The premise of the test: with a per-frame step, the component could be started by another
    // route than the start pass.
    ASSERT_EQ(registry().of<StartOnly>().steps, 0);
    SceneObject& late = object("Late");
    late.addComponent<StartOnly>();
    late.setAuthoredActive(false);
    StartOnly& flicker = object("Flicker").addComponent<StartOnly>();
    StartOnly& waker = object("Waker").addComponent<StartOnly>();
    SceneObject& woken = object("Woken");
    woken.addComponent<StartOnly>();
    woken.setAuthoredActive(false);
    SceneObject& gone = object("Gone");
    gone.addComponent<StartOnly>();
    gone.setAuthoredActive(false);
    // Activates an object while the pass is under way. It was created after the waker, so the same
    // pass still reaches it.
    waker.then = [&woken] { woken.setActive(true); };
    start();
    flicker.setEnabled(false);
    // Off and on again before any frame: it must be started once, neither forgotten nor started
    // twice.
    flicker.setEnabled(true);
    run(1);
    EXPECT_EQ(journalOf({"Start"}), (Journal{"Flicker.Start", "Waker.Start", "Woken.Start"}));
    journal().clear();
    run(30);
    gone.setActive(true);
    // Gone again before a frame came, so no Start is due. Its turn comes with the later
    // activation, which is followed by a frame.
    gone.setActive(false);
    run(2);
    late.setActive(true);
    run(1);
    EXPECT_EQ(journalOf({"Start"}), (Journal{"Late.Start"}));
    gone.setActive(true);
    run(1);
    EXPECT_EQ(journalOf({"Start"}), (Journal{"Late.Start", "Gone.Start"}));
}

}  // namespace
}  // namespace qb::test
