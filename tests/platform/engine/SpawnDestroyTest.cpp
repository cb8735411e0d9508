/*
 * Checks when spawned and destroyed objects enter and leave the frame loop. The tests build a
 * scene out of probes, hook callbacks on some of them, call start() and then step whole frames
 * with run(). Probe callbacks land in a journal and the engine's own events in a trace, and the
 * assertions compare these with exact sequences, so order matters as much as content. The journal
 * accumulates, so a test that examines one frame clears it just before running that frame.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "MathExpect.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Time.h"

namespace qb::test {
namespace {

using Journal = std::vector<std::string>;

class SpawnDestroyTest : public EngineFixture {
protected:
    // A drone with a rotor, each carrying a probe.
    const SceneTemplate drone{"Drone", "Drone.json", nlohmann::json::parse(R"({
        "name": "Drone", "components": [{"type": "Probe"}],
        "children": [{"name": "Rotor", "position": [0, 1, 0], "components": [{"type": "Probe"}]}]
    })")};
};

// Awake and OnEnable run inside the spawn call, parent before child, so they sit between the
// spawner's Update and LateUpdate. The new probes get no LateUpdate in that frame; their Start
// comes at the next one.
TEST_F(SpawnDestroyTest, ASpawnDuringUpdateWakesAtOnceAndJoinsTheStepsNextFrame) {
    Probe& spawner = probe("Spawner");
    SceneObject* spawned = nullptr;
    spawner.on["Update"] = [&](Probe& self) {
        if (self.time().frameCount() == 2)
            spawned = &self.scene().spawn(drone, {1, 2, 3}, Quat::euler(0, 90, 0));
    };
    start();
    run(1);
    journal().clear();
    run(1);
    EXPECT_EQ(journal(), (Journal{"Spawner.FixedUpdate", "Spawner.Update", "Drone.Awake", "Drone.OnEnable",
                                  "Rotor.Awake", "Rotor.OnEnable", "Spawner.LateUpdate"}));
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(spawned->activeInHierarchy());
    EXPECT_TRUE(nearVec(spawned->position(), {1, 2, 3}));
    // Rotor sits at local (0, 1, 0), and a turn about y leaves that offset alone: (1, 2, 3) + (0,
    // 1, 0) = (1, 3, 3).
    EXPECT_TRUE(nearVec(spawned->child("Rotor")->position(), {1, 3, 3}));
    EXPECT_TRUE(nearVec(spawned->forward(), {1, 0, 0}));

    journal().clear();
    run(1);
    // Both Starts come before the first Update of the frame, even the Spawner's.
    EXPECT_EQ(journalOf({"Start", "Update", "LateUpdate"}),
              (Journal{"Drone.Start", "Rotor.Start", "Spawner.Update", "Drone.Update", "Rotor.Update",
                       "Spawner.LateUpdate", "Drone.LateUpdate", "Rotor.LateUpdate"}));

    std::vector<nlohmann::json> spawns = traced("spawn");
    // One event covers the whole template, so Rotor adds none of its own. The size is asserted
    // because the lines below index the first element.
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0]["template"], "Drone");
    EXPECT_EQ(spawns[0]["obj"], "Drone");
    EXPECT_EQ(spawns[0]["f"], 2);
    EXPECT_EQ(spawns[0]["pos"], nlohmann::json::parse("[1,2,3]"));
}

TEST_F(SpawnDestroyTest, ASpawnUnderAnInactiveParentWaitsForItsActivation) {
    SceneObject& hangar = object("Hangar");
    hangar.setAuthoredActive(false);
    start();
    SceneObject& d = scene().spawn(drone, {0, 0, 5}, Quat::identity(), &hangar);
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(d.activeInHierarchy());
    EXPECT_TRUE(nearVec(d.position(), {0, 0, 5}));
    // Waking happens within setActive itself; no frame is run between this call and the check.
    hangar.setActive(true);
    EXPECT_EQ(journal(), (Journal{"Drone.Awake", "Drone.OnEnable", "Rotor.Awake", "Rotor.OnEnable"}));
}

// Here addComponent wakes the probe before it returns, as the parent is active. An object made
// under an inactive parent starts out inactive in the hierarchy.
TEST_F(SpawnDestroyTest, AnObjectMadeInCodeInARunningSceneIsLiveAndItsComponentsWakeAsAdded) {
    SceneObject& hangar = object("Hangar");
    start();
    SceneObject& o = scene().newObject("Beacon", &hangar);
    EXPECT_TRUE(o.activeInHierarchy());
    o.addComponent<Probe>();
    EXPECT_EQ(journal(), (Journal{"Beacon.Awake", "Beacon.OnEnable"}));
    hangar.setActive(false);
    SceneObject& hidden = scene().newObject("Hidden", &hangar);
    EXPECT_FALSE(hidden.activeInHierarchy());
}

// The doomed objects still get their LateUpdate in the frame of the request. Then OnDisable
// reaches every probe of the subtree before the first OnDestroy does.
TEST_F(SpawnDestroyTest, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
    Probe& victim = probe("V");
    victim.object().addComponent<Probe>("V2");
    probe("VC", &victim.object());
    probe("W");
    // The victim destroys the object it is being updated on.
    victim.on["Update"] = [](Probe& self) {
        if (self.time().frameCount() == 2) self.scene().destroy(self.object());
    };
    start();
    run(1);
    journal().clear();
    run(1);
    EXPECT_EQ(journalOf({"Update", "LateUpdate", "OnDisable", "OnDestroy"}),
              (Journal{"V.Update", "V2.Update", "VC.Update", "W.Update", "V.LateUpdate", "V2.LateUpdate",
                       "VC.LateUpdate", "W.LateUpdate", "V.OnDisable", "V2.OnDisable", "VC.OnDisable",
                       "V.OnDestroy", "V2.OnDestroy", "VC.OnDestroy"}));
    // The reference is still read after destruction, so the object's storage has to outlast its
    // removal from the scene.
    EXPECT_TRUE(victim.object().destroyed());
    EXPECT_TRUE(scene().findAllNamed("VC").empty());
    EXPECT_EQ(scene().find("V"), nullptr);
    // W's probe is the one left of four; the child VC went with its parent.
    EXPECT_EQ(scene().findObjectsOfType<Probe>(true).size(), 1u);
    std::vector<nlohmann::json> destroys = traced("destroy");
    ASSERT_EQ(destroys.size(), 1u);
    EXPECT_EQ(destroys[0]["obj"], "V");
    EXPECT_EQ(destroys[0]["f"], 2);

    journal().clear();
    run(2);
    EXPECT_EQ(journal(), (Journal{"W.FixedUpdate", "W.Update", "W.LateUpdate", "W.FixedUpdate", "W.Update",
                                  "W.LateUpdate"}));
}

// At 60 frames a second a delay of 2 s falls due on the 120th frame that advances game time. The
// 100 frames at time scale 0 add nothing, so it ends in frame 119 + 100 + 1 = 220.
TEST_F(SpawnDestroyTest, DelayedDestroyCountsScaledSeconds) {
    Probe& p = probe("P");
    p.journalSteps = false;
    start();
    scene().destroy(p.object(), 2);
    run(119);
    EXPECT_FALSE(p.object().destroyed());
    engine().time().setTimeScale(0);
    run(100);
    EXPECT_FALSE(p.object().destroyed());
    engine().time().setTimeScale(1);
    run(1);
    EXPECT_TRUE(p.object().destroyed());
    EXPECT_EQ(traced("destroy").at(0)["f"], 220);
}

// The coroutine keeps a reference to the probe across the wait, so the probe must outlive it.
Sequence noteAfter(Probe& p, double s) {
    co_await seconds(s);
    p.note("waited");
}

struct DelayCase {
    float timeScale;
    float delay;
    // Equals delay / timeScale * 60, for example 4.05 / 0.9 = 4.5 s, which is 270 frames.
    int64_t frame;  // a whole number of frames away, where float sums land a hair short
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case in words when it
// fails.
std::ostream& operator<<(std::ostream& os, const DelayCase& c) {
    return os << c.delay << " s at time scale " << c.timeScale;
}

class DelayedDestroyTest : public SpawnDestroyTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroyTest, EndsInTheFrameAWaitOfTheSameLengthEnds) {
    const DelayCase& c = GetParam();
    Probe& waiter = probe("Waiter");
    Probe& doomed = probe("Doomed");
    waiter.journalSteps = doomed.journalSteps = false;
    engine().time().setTimeScale(c.timeScale);
    start();
    // The wait and the delayed destroy both begin before the first frame, so they count the same
    // frames.
    waiter.startSequence("Wait", noteAfter(waiter, c.delay));
    scene().destroy(doomed.object(), c.delay);
    run(static_cast<int>(c.frame) - 1);
    EXPECT_FALSE(doomed.object().destroyed());
    EXPECT_TRUE(journalOf({"waited"}).empty());
    run(1);
    EXPECT_TRUE(doomed.object().destroyed());
    EXPECT_EQ(journalOf({"waited"}), Journal{"Waiter.waited"});
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayedDestroyTest,
                         ::testing::Values(DelayCase{1, 2, 120}, DelayCase{0.5f, 1.5f, 180},
                                           DelayCase{0.9f, 4.05f, 270}, DelayCase{0.95f, 4.75f, 300},
                                           DelayCase{1.9f, 4.75f, 150}));

// A's OnDestroy asks for B while the frame's destructions are under way, and B must still go
// through both callbacks before that frame ends.
TEST_F(SpawnDestroyTest, DestructionAskedForDuringDestructionSettlesInTheSameFrame) {
    Probe& a = probe("A");
    Probe& b = probe("B");
    a.journalSteps = b.journalSteps = false;
    a.on["OnDestroy"] = [&b](Probe& self) { self.scene().destroy(b.object()); };
    start();
    scene().destroy(a.object());
    // Asking twice must not repeat the callbacks or the trace event: the two events expected below
    // are one for A and one for B.
    scene().destroy(a.object());
    run(1);
    EXPECT_TRUE(b.object().destroyed());
    EXPECT_EQ(journalOf({"OnDisable", "OnDestroy"}),
              (Journal{"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_EQ(traced("destroy").size(), 2u);
}

// The probe never had its Awake, so destruction owes it neither OnDisable nor OnDestroy.
TEST_F(SpawnDestroyTest, DestroyingANeverActiveObjectCallsNothing) {
    Probe& p = probe("Dormant");
    p.object().setAuthoredActive(false);
    start();
    scene().destroy(p.object());
    run(1);
    EXPECT_TRUE(p.object().destroyed());
    EXPECT_TRUE(journal().empty());
    // A destroyed object cannot come back.
    p.object().setActive(true);
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(p.object().activeInHierarchy());
}

}  // namespace
}  // namespace qb::test
