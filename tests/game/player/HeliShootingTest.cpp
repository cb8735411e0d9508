// The helicopter's guns and missile pods on a launcher the scene hands it.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../../platform/kits/weapons/WeaponFixture.h"
#include "game/player/HeliShooting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace qb {
namespace {

using test::WeaponFixture;

// Three guns, two missile pods and a sixth slot no helicopter control may use; each slot fires
// every 0.1 s, never runs out, and shoots at nothing.
class HeliShootingTest : public WeaponFixture {
protected:
    // All six slots are copies of the fixture's first weapon, with the pods at indices 3 and 4. A
    // missile lives 0.05 s, less than the 0.1 s between shots, so it is gone before its slot fires
    // again. The launcher is handed over before start, so the component has it from its first
    // step.
    HeliShootingTest() {
        WeaponSlot gun = launcher_->weapons[0];
        gun.magazine = -1;
        WeaponSlot pod = gun;
        pod.kind = WeaponKind::Missile;
        pod.lifetime = 0.05f;
        launcher_->weapons = {gun, gun, gun, pod, pod, gun};
        shooting_ = &launcher_->object().addComponent<HeliShooting>();
        shooting_->weaponControler = launcher_;
        start();
        steps(1);
    }
    // Returns one list per step, left empty when nothing fired, so callers can check both which
    // slots fired and how often. Explosions are skipped because they mark the end of a shot, not a
    // new one.
    std::vector<std::vector<int>> firedOver(int frames) {
        std::vector<std::vector<int>> out;
        for (int i = 0; i < frames; ++i) {
            steps(1);
            std::vector<int> slots;
            for (const WeaponEvent& e : events())
                if (e.kind != WeaponEvent::Kind::Explosion) slots.push_back(e.slot);
            out.push_back(slots);
        }
        return out;
    }

    HeliShooting* shooting_ = nullptr;
};

TEST_F(HeliShootingTest, HeldFireAsksTheThreeGunsAndReleaseStopsAtOnce) {
    EXPECT_EQ(firedOver(10), std::vector<std::vector<int>>(10)) << "nothing fires before the button";
    shooting_->ShootFire(true);
    int shots = 0;
    for (const auto& frame : firedOver(20)) {
        if (frame.empty()) continue;
        // The three guns must fire in the same step and in slot order; a step with only some of
        // them fails.
        EXPECT_EQ(frame, (std::vector<int>{0, 1, 2}));
        ++shots;
    }
    EXPECT_EQ(shots, 4);
    shooting_->ShootFire(false);
    // No step is allowed between the release and the check, so even one late volley would fail.
    EXPECT_EQ(firedOver(20), std::vector<std::vector<int>>(20));
}

TEST_F(HeliShootingTest, MissilesComeFromBothPodsAboutEquallyAndNeverFromAnotherSlot) {
    // A fixed seed makes the random choice of pod the same on each run.
    engine().random().seed(7);
    int pod3 = 0, pod4 = 0;
    std::set<int> used;
    for (int i = 0; i < 400; ++i) {
        shooting_->MissileFire();
        // The events are read before the next step, so the launch must happen inside MissileFire
        // itself.
        for (const WeaponEvent& e : events()) {
            if (e.kind != WeaponEvent::Kind::MissileLaunch) continue;
            used.insert(e.slot);
            if (e.slot == 3) ++pod3;
            if (e.slot == 4) ++pod4;
        }
        // Gives the pod time to be ready again; a slot still waiting would drop a launch and the
        // total would fall short of 400.
        steps(6);
    }
    EXPECT_EQ(used, (std::set<int>{3, 4}));
    EXPECT_EQ(pod3 + pod4, 400);
    // For 400 even choices the standard deviation is 10, so the margin of 40 is four deviations
    // wide.
    EXPECT_NEAR(pod3, 200, 40);
}

TEST_F(HeliShootingTest, WithoutALauncherNothingFiresAndNothingFails) {
    shooting_->weaponControler = nullptr;
    // Fire stays held during the ten steps below, so the per-step path also runs without a
    // launcher, not just the two calls.
    shooting_->ShootFire(true);
    shooting_->MissileFire();
    EXPECT_EQ(firedOver(10), std::vector<std::vector<int>>(10));
}

}  // namespace
}  // namespace qb
