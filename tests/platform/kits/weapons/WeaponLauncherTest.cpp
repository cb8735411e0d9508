/*
 * Checks when a weapon slot may fire and what an instant shot hits. The timing tests count frames
 * of 0.02 s against the fixture's 0.1 s interval and 0.5 s reload, comparing isReady(), Launch()
 * and ammoLeft(). The shot tests place turrets, walls and enemies before start(), fire once, then
 * read the enemies' hit points and the launcher's events. Those events must be read before the
 * next frame runs, because they are dropped with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Time.h"

namespace qb::test {
namespace {

using WeaponLauncherTest = WeaponFixture;

// One step runs framesBefore frames at timeScale, then tries to launch the slot. `fires` is the
// answer expected from both isReady() and Launch().
struct LaunchStep {
    int framesBefore;
    int slot;
    bool fires;
    int ammoAfter;        // of slot 0
    float timeScale = 1;  // set before the frames run
};

// The steps of a case share one launcher, so interval, ammunition and reload carry over from step
// to step.
struct LaunchCase {
    const char* name;
    std::vector<LaunchStep> steps;
};

TEST_F(WeaponLauncherTest, LaunchKeepsIntervalAmmunitionAndReload) {
    // An interval is 5 frames and a reload 25. In the reload case the third shot empties the
    // magazine; 5 + 19 = 24 frames later the launch is still refused, and one frame more gives a
    // full magazine, of which the shot leaves 2. The paused case runs 100 frames without any of
    // them counting toward the interval.
    const std::vector<LaunchCase> cases = {
        {"first shot fires at once", {{0, 0, true, 2}}},
        {"within the interval refused", {{0, 0, true, 2}, {0, 0, false, 2}, {4, 0, false, 2}}},
        {"after the interval", {{0, 0, true, 2}, {5, 0, true, 1}, {6, 0, true, 0}}},
        {"an empty magazine reloads by itself",
         {{0, 0, true, 2},
          {5, 0, true, 1},
          {5, 0, true, 0},
          {5, 0, false, 0},
          {19, 0, false, 0},
          {1, 0, true, 2}}},
        {"index beyond the list and negative do nothing",
         {{0, 1, false, 3}, {0, -1, false, 3}, {0, 0, true, 2}}},
        {"at time scale 0 no interval passes",
         {{0, 0, true, 2}, {100, 0, false, 2, 0.0f}, {5, 0, true, 1, 1.0f}}},
    };
    start();
    run(1);
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh turret for each case: the last one's state stays with it.
        SceneObject& o = scene().newObject(std::string("turret ") + c.name);
        WeaponLauncher& l = o.addComponent<WeaponLauncher>();
        l.weapons = launcher_->weapons;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const LaunchStep& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            engine().time().setTimeScale(s.timeScale);
            run(s.framesBefore, kStep);
            // Asked before Launch(), since a successful launch starts the interval and changes the
            // answer.
            EXPECT_EQ(l.isReady(s.slot), s.fires);
            EXPECT_EQ(l.Launch(s.slot), s.fires);
            EXPECT_EQ(l.ammoLeft(0), s.ammoAfter);
        }
        engine().time().setTimeScale(1);
    }
}

TEST_F(WeaponLauncherTest, ReloadByHandAndUnlimitedAmmunition) {
    start();
    run(1);
    ASSERT_TRUE(launcher_->Launch(0));
    launcher_->Reload(0);
    EXPECT_TRUE(launcher_->isReloading(0));
    run(10, kStep);
    EXPECT_FALSE(launcher_->Launch(0)) << "no shot while reloading, even with rounds left";
    // With the 10 frames before, 26 frames or 0.52 s have passed since Reload(), just over the 0.5
    // s it takes.
    run(16, kStep);
    EXPECT_FALSE(launcher_->isReloading(0));
    EXPECT_EQ(launcher_->ammoLeft(0), 3);
    launcher_->Reload(0);
    EXPECT_FALSE(launcher_->isReloading(0)) << "a full magazine does not reload";

    // A magazine of -1 means unlimited: ammoLeft() stays at -1 and no reload begins. The interval
    // still applies, so each shot is followed by 5 frames.
    gun().magazine = -1;
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(launcher_->Launch(0));
        run(5, kStep);
    }
    EXPECT_EQ(launcher_->ammoLeft(0), -1);
    EXPECT_FALSE(launcher_->isReloading(0));
}

TEST_F(WeaponLauncherTest, LaunchByNameIgnoresSlotsThatAreNotThere) {
    start();
    run(1);
    // Goes through the registry, where the operation is found by its name and takes its argument
    // as a Value. Slots 5 and -3 must leave no event behind; slot 0 takes one of the three rounds.
    const OpInfo* launch = registry().of<WeaponLauncher>().op("Launch");
    ASSERT_NE(launch, nullptr);
    launch->invoke(*launcher_, std::vector<Value>{Value{5}});
    launch->invoke(*launcher_, std::vector<Value>{Value{-3}});
    EXPECT_TRUE(events().empty());
    launch->invoke(*launcher_, std::vector<Value>{Value{0}});
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(launcher_->ammoLeft(0), 2);
}

TEST_F(WeaponLauncherTest, AnEmptyOrInactiveLauncherSlotDoesNotFire) {
    WeaponSlot empty = gun();
    // Zero is a magazine that never holds a round, unlike -1, so the slot is not ready and
    // Reload() does not start.
    empty.magazine = 0;
    launcher_->weapons.push_back(empty);
    start();
    run(1);
    EXPECT_FALSE(launcher_->isReady(1));
    EXPECT_FALSE(launcher_->Launch(1));
    launcher_->Reload(1);
    EXPECT_FALSE(launcher_->isReloading(1));
    launcher_->object().setActive(false);
    EXPECT_FALSE(launcher_->Launch(0));
    launcher_->object().setActive(true);
    EXPECT_TRUE(launcher_->Launch(0));
}

TEST_F(WeaponLauncherTest, AnIgnoredLayerOutsideTheRangeIsReportedAndSkipped) {
    // This replaces the fixture's list, so layer 2 is no longer ignored. The mask has 32 bits and
    // no place for layer 40; what remains is every bit set except bit 8.
    launcher_->ignoreLayers = {kPlayerLayer, 40};
    start();
    run(1);
    std::vector<nlohmann::json> errors = traced("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["value"].get<std::string>().find("ignoreLayers holds 40"), std::string::npos);
    EXPECT_EQ(launcher_->layerMask(), ~(1u << kPlayerLayer));
}

// One lane of the hit-scan test; stopsAtZ is where the shot event must end, whether on a collider
// or at full range.
struct ShotCase {
    const char* name;
    float range;
    int wallLayer;  // -1: no wall
    bool damages;
    float stopsAtZ;
};

// Each case in its own lane along x, a turret at z = 0 and a drone at z = 10.
TEST_F(WeaponLauncherTest, HitScanDamagesWhatItReaches) {
    // Surfaces lie half a thickness before the centres: the drone at 10 is met at 9.5 and the wall
    // at 5 is met at 4.75. With a range of 5 the shot ends in the air at z = 5.
    const std::vector<ShotCase> cases = {
        {"target in range", 20, -1, true, 9.5f},
        {"target beyond range", 5, -1, false, 5},
        {"a wall in front blocks", 20, 0, false, 4.75f},
        {"a wall on the shooter's own layer is shot through", 20, kPlayerLayer, true, 9.5f},
    };
    std::vector<WeaponLauncher*> turrets;
    std::vector<LocationDamage*> targets;
    for (size_t i = 0; i < cases.size(); ++i) {
        const ShotCase& c = cases[i];
        // Lanes start at x = 20 and are 20 apart, while walls are 4 wide, so no wall reaches into
        // a neighbouring lane or that of the fixture's own turret at x = 0.
        const float x = 20.0f * static_cast<float>(i + 1);
        turrets.push_back(&turret("turret" + std::to_string(i), {x, 0, 0}));
        turrets.back()->weapons[0].range = c.range;
        targets.push_back(&enemy("drone" + std::to_string(i), {x, 0, 10}));
        if (c.wallLayer >= 0) box("wall" + std::to_string(i), {x, 0, 5}, {4, 4, 0.5f}).setLayer(c.wallLayer);
    }
    start();
    run(1, kStep);
    for (size_t i = 0; i < cases.size(); ++i) {
        const ShotCase& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(turrets[i]->Launch(0));
        EXPECT_FLOAT_EQ(targets[i]->hitPoints, c.damages ? 75 : 100);
        std::vector<WeaponEvent> ev = events(*turrets[i]);
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].kind, WeaponEvent::Kind::Shot);
        EXPECT_NEAR(ev[0].from.z, 0, 1e-4f);
        EXPECT_NEAR(ev[0].to.z, c.stopsAtZ, 1e-3f);
        if (c.damages) {
            ASSERT_NE(ev[0].hit, nullptr);
            // The event names the child that carries the collider, while the damage lands on the
            // LocationDamage of its parent.
            EXPECT_EQ(ev[0].hit->name(), "drone" + std::to_string(i) + "Hull");
        }
    }
}

TEST_F(WeaponLauncherTest, GunFiresFromItsMuzzleAlongItsForwardAxis) {
    SceneObject& muzzle = object("muzzle");
    muzzle.setPosition({0, 0, 10});
    muzzle.setEulerAngles({0, 90, 0});  // looking down +x
    gun().muzzle = &muzzle;
    LocationDamage& ahead = enemy("ahead", {8, 0, 10});
    // This enemy stands on the line the shot would take if the muzzle's rotation were ignored,
    // both from the muzzle and from the turret's origin.
    LocationDamage& straight = enemy("straight", {0, 0, 18});
    start();
    run(1, kStep);
    ASSERT_TRUE(launcher_->Launch(0));
    EXPECT_FLOAT_EQ(ahead.hitPoints, 75);
    EXPECT_FLOAT_EQ(straight.hitPoints, 100);
    run(1, kStep);
    EXPECT_TRUE(events().empty()) << "events are those of the frame they happened in";
}

}  // namespace
}  // namespace qb::test
