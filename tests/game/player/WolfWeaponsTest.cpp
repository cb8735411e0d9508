// The wolf's three ways of hurting enemies: the turret's guns and missile pods, the body's contact
// damage, and the authored fixed hit.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../platform/kits/weapons/WeaponFixture.h"
#include "game/player/WolfAttack.h"
#include "game/player/WolfShooting.h"
#include "game/player/sadad.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace qb {
namespace {

using test::WeaponFixture;

// A turret with two guns, two missile pods and a fifth slot no turret control may use. Each slot
// fires every 0.1 s, never runs out, and shoots at nothing.
class WolfShootingTest : public WeaponFixture {
protected:
    WolfShootingTest() {
        WeaponSlot gun = launcher_->weapons[0];
        gun.magazine = -1;
        WeaponSlot pod = gun;
        pod.kind = WeaponKind::Missile;
        pod.lifetime = 0.05f;
        launcher_->weapons = {gun, gun, pod, pod, gun};
        shooting_ = &launcher_->object().addComponent<WolfShooting>();
        start();
        steps(1);
    }
    // The slots fired over the next frames, frame by frame.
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

    WolfShooting* shooting_ = nullptr;
};

TEST_F(WolfShootingTest, FindsTheLauncherOnItsOwnObjectAtStart) {
    EXPECT_EQ(shooting_->weaponControler, launcher_);
}

TEST_F(WolfShootingTest, HeldFireAsksBothGunsEveryFrameAndReleaseStopsAtOnce) {
    EXPECT_EQ(firedOver(10), std::vector<std::vector<int>>(10)) << "nothing fires before the button";

    shooting_->ShootFire(true);
    // Frames are 0.02 s and the guns fire every 0.1 s: the launcher, not the request, sets the rate.
    std::vector<std::vector<int>> held = firedOver(20);
    int shots = 0;
    for (const auto& frame : held) {
        if (frame.empty()) continue;
        EXPECT_EQ(frame, (std::vector<int>{0, 1}));
        ++shots;
    }
    EXPECT_EQ(shots, 4);

    shooting_->ShootFire(false);
    EXPECT_EQ(firedOver(20), std::vector<std::vector<int>>(20));
}

TEST_F(WolfShootingTest, MissilesComeFromBothPodsAboutEquallyAndNeverFromAnotherSlot) {
    engine().random().seed(7);
    int pod2 = 0, pod3 = 0;
    std::set<int> used;
    for (int i = 0; i < 400; ++i) {
        shooting_->MissileFire();
        for (const WeaponEvent& e : events()) {
            if (e.kind != WeaponEvent::Kind::MissileLaunch) continue;
            used.insert(e.slot);
            if (e.slot == 2) ++pod2;
            if (e.slot == 3) ++pod3;
        }
        steps(6);  // both pods ready again
    }
    EXPECT_EQ(used, (std::set<int>{2, 3}));
    EXPECT_EQ(pod2 + pod3, 400);
    EXPECT_NEAR(pod2, 200, 40);
}

TEST_F(WolfShootingTest, ShortLaunchersAndNoLauncherFireNothingAndDoNotFail) {
    launcher_->weapons.resize(1);  // slot 1 and both pods are gone
    shooting_->ShootFire(true);
    shooting_->MissileFire();
    std::vector<std::vector<int>> fired = firedOver(10);
    for (const auto& frame : fired)
        if (!frame.empty()) {
            EXPECT_EQ(frame, std::vector<int>{0});
        }

    shooting_->weaponControler = nullptr;
    shooting_->MissileFire();
    EXPECT_EQ(firedOver(10), std::vector<std::vector<int>>(10));
}

// The wolf's body as the scene has it: a kinematic trigger; enemies are kinematic bodies that fly in.
class WolfAttackTest : public WeaponFixture {
protected:
    WolfAttackTest() {
        SceneObject& wolf = trigger("wolfBody", {0, 0, 20}, {1, 2, 1});
        wolf.addComponent<Rigidbody>().setKinematic(true);
        attack_ = &wolf.addComponent<WolfAttack>();
        attack_->damageAmount = 15;
    }
    // A kinematic target with hit points, away from the wolf; the tag decides whether it is an enemy.
    LocationDamage& target(const std::string& name, const std::string& tag) {
        SceneObject& o = box(name, {10, 0, 20}, {1, 1, 1});
        o.setTag(tag);
        o.addComponent<Rigidbody>().setKinematic(true);
        return o.addComponent<LocationDamage>();
    }
    // Into the wolf for a while, and out again.
    void brush(SceneObject& o) {
        o.setPosition({0.5f, 0, 20});
        steps(5);
        o.setPosition({10, 0, 20});
        steps(5);
    }

    WolfAttack* attack_ = nullptr;
};

TEST_F(WolfAttackTest, EachContactBegunWithAnObjectTaggedAsAnEnemyCostsItTheDamageAmount) {
    struct Case {
        const char* tag;
        float hitPointsAfterTwoContacts;
    };
    const Case cases[] = {
        {"Enemy", 70},  {"FlyingEnemyDrone", 70},  // a tag that merely holds the word
        {"enemy", 100}, {"Player", 100},          {"Untagged", 100},
    };
    std::vector<LocationDamage*> targets;
    for (const Case& c : cases) targets.push_back(&target("target" + std::to_string(targets.size()), c.tag));
    start();
    steps(2);
    for (size_t i = 0; i < targets.size(); ++i) {
        const Case& c = cases[i];
        LocationDamage& ld = *targets[i];
        brush(ld.object());
        brush(ld.object());
        EXPECT_FLOAT_EQ(ld.hitPoints, c.hitPointsAfterTwoContacts) << c.tag;
    }
}

TEST_F(WolfAttackTest, AnEnemyWithoutHitPointsTakesNothingAndNothingFails) {
    SceneObject& o = box("husk", {10, 0, 20}, {1, 1, 1});
    o.setTag("Enemy");
    o.addComponent<Rigidbody>().setKinematic(true);
    start();
    steps(2);
    brush(o);
    SUCCEED();
}

TEST_F(WolfAttackTest, TheFixedHitTakesExactlyTenFromItsTarget) {
    LocationDamage& ld = target("boss", "Enemy");
    sadad& s = object("trigger").addComponent<sadad>();
    s.ld = &ld;
    s.cube = &object("cube");
    s.hit();
    EXPECT_FLOAT_EQ(ld.hitPoints, 90);
    for (int i = 0; i < 9; ++i) s.hit();
    EXPECT_TRUE(ld.isDead());
}

}  // namespace
}  // namespace qb
