/*
 * Builds small weapon scenes, launches one missile from the fixture's turret and steps frames
 * until the missile has left the scene. Each test places its enemies and walls first, calls
 * start() and runs a frame, then launches and checks hit points and the explosion event. Events
 * last one frame, so flyOut() gathers them into seen_ while it steps, and explosion() searches
 * that list afterwards. The template test loads its missile from a JSON file and steps its own
 * loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "WeaponFixture.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/kits/weapons/HomingMissile.h"

namespace qb::test {
namespace {

// The turret's one slot is a missile: 20 units a second, 120 degrees a second of turn, 2 s of
// flight, a 3-unit blast of 40.
class HomingMissileTest : public WeaponFixture {
protected:
    // The base constructor has already made the turret, so gun() is valid here. The slot's name
    // matters: the object in flight is looked up as "rocket" by flyOut().
    HomingMissileTest() {
        WeaponSlot& m = gun();
        m.name = "rocket";
        m.kind = WeaponKind::Missile;
        m.damage = 40;
        m.range = 60;
        m.magazine = 2;
        m.speed = 20;
        m.turnRate = 120;
        m.lifetime = 2;
        m.blastRadius = 3;
    }
    // Frames until the missile is gone, keeping the launcher's events; `each` runs before every frame.
    template <class F>
    int flyOut(int maxFrames, F each) {
        // A missile that vanishes in the first frame gives 1, and -1 means it was still there
        // after maxFrames. Events are copied before the lookup, so those of the last frame are
        // kept too.
        for (int i = 0; i < maxFrames; ++i) {
            each();
            run(1, kStep);
            for (const WeaponEvent& e : events()) seen_.push_back(e);
            if (!scene().find("rocket")) return i + 1;
        }
        return -1;
    }
    int flyOut(int maxFrames) {
        return flyOut(maxFrames, [] {});
    }
    // Gives the first explosion seen, or null. The pointer goes into seen_, so another flyOut()
    // may invalidate it by growing the vector.
    const WeaponEvent* explosion() const {
        for (const WeaponEvent& e : seen_)
            if (e.kind == WeaponEvent::Kind::Explosion) return &e;
        return nullptr;
    }

    std::vector<WeaponEvent> seen_;
};

TEST_F(HomingMissileTest, TurnsTowardAMovingTargetAndHitsIt) {
    // Off to the right inside the seek cone, and moving further right; the bystander is nearer but
    // 45 degrees off the muzzle's axis.
    LocationDamage& drone = enemy("drone", {8, 0, 20});
    LocationDamage& bystander = enemy("bystander", {-9, 0, 9});
    start();
    run(1, kStep);
    ASSERT_TRUE(launcher_->Launch(0));
    ASSERT_NE(scene().find("rocket"), nullptr);
    SceneObject& d = drone.object();
    // The drone drifts 4 units a second, which is 0.08 a frame, while the missile covers 0.4.
    // After 45 frames the drone is at x = 11.6.
    int frames = flyOut(150, [&] { d.setPosition(d.position() + Vec3{4 * kStep, 0, 0}); });
    ASSERT_GT(frames, 0) << "the missile never hit";
    EXPECT_FLOAT_EQ(drone.hitPoints, 60);
    EXPECT_FLOAT_EQ(bystander.hitPoints, 100);
    const WeaponEvent* blast = explosion();
    ASSERT_NE(blast, nullptr);
    EXPECT_GT(blast->from.x, 8) << "it followed the target, not its first bearing";
    EXPECT_LT(distance(blast->from, d.position()), 1.5f);
    // Flying straight at 20 units a second it could not have covered the bend in less time.
    EXPECT_GT(frames, 45);
}

TEST_F(HomingMissileTest, ExplodesWhereItsLifetimeEnds) {
    LocationDamage& behind = enemy("behind", {0, 0, -10});  // outside the seek cone
    // A blast at the muzzle with this radius would reach the enemy 10 units behind. Its untouched
    // hit points therefore also show that the missile did not go off at launch.
    gun().blastRadius = 12;
    start();
    run(1, kStep);
    ASSERT_TRUE(launcher_->Launch(0));
    int frames = flyOut(200);
    EXPECT_NEAR(frames, 100, 1) << "2 s of 0.02 s frames";
    const WeaponEvent* blast = explosion();
    ASSERT_NE(blast, nullptr);
    // 100 frames at 0.4 units each end at z = 40.
    EXPECT_NEAR(blast->from.z, 40, 0.5f);
    EXPECT_FLOAT_EQ(behind.hitPoints, 100);
}

TEST_F(HomingMissileTest, BlastDamagesEveryLiveEnemyInItsRadiusOnce) {
    LocationDamage& aimed = enemy("aimed", {0, 0, 10});
    LocationDamage& near = enemy("near", {2, 0, 10});
    LocationDamage& far = enemy("far", {6, 0, 10});
    LocationDamage& dead = enemy("dead", {-2, 0, 10});
    dead.hitPoints = 0;
    start();
    run(1, kStep);
    // Setting hitPoints to 0 is followed by a real hit, which leaves -1 and makes isDead() true.
    // Another 40 from the blast would show as -41.
    dead.ApplyDamage(1, {}, {}, nullptr, true, false);
    ASSERT_TRUE(dead.isDead());
    ASSERT_TRUE(launcher_->launchAt(0, &aimed));
    ASSERT_GT(flyOut(100), 0);
    EXPECT_FLOAT_EQ(aimed.hitPoints, 60) << "struck and in the blast, damaged once";
    EXPECT_FLOAT_EQ(near.hitPoints, 60);
    // The blast centre is near {0, 0, 9.5}. The near hull starts at x = 1.5, inside the 3 units,
    // and the far one at x = 5.5, outside them.
    EXPECT_FLOAT_EQ(far.hitPoints, 100);
    EXPECT_FLOAT_EQ(dead.hitPoints, -1) << "the dead are left alone";
    const WeaponEvent* blast = explosion();
    ASSERT_NE(blast, nullptr);
    EXPECT_NEAR(blast->from.z, 9.5f, 0.05f) << "on the aimed enemy's face";
    EXPECT_FLOAT_EQ(blast->radius, 3);
}

TEST_F(HomingMissileTest, WallsStopItAndTheShooterDoesNot) {
    LocationDamage& drone = enemy("drone", {0, 0, 20});
    // The wall is 0.5 thick around z = 10, so its front face is at 9.75. The drone's hull starts
    // at 19.5, well beyond the 3-unit blast.
    box("wall", {0, 0, 10}, {6, 6, 0.5f});
    start();
    run(1, kStep);
    ASSERT_TRUE(launcher_->Launch(0));
    ASSERT_GT(flyOut(100), 0);
    const WeaponEvent* blast = explosion();
    ASSERT_NE(blast, nullptr);
    EXPECT_NEAR(blast->from.z, 9.75f, 0.05f) << "not at the muzzle, inside the turret's own body";
    EXPECT_FLOAT_EQ(drone.hitPoints, 100);
}

TEST_F(HomingMissileTest, TheMissileTemplateFliesAndExplodes) {
    const std::filesystem::path templates = engine().scenes().loader().assetsDir() / "templates";
    std::filesystem::create_directories(templates);
    std::filesystem::copy_file(QB_TEST_DIR "/../assets/templates/Missile.json", templates / "Missile.json");
    // The file has to be copied before the template is asked for by name. A missile made from it
    // is found as "missile", not by the slot's name, so flyOut() would report it gone after one
    // frame.
    gun().projectile = &engine().scenes().loader().templateNamed("Missile", engine());
    LocationDamage& drone = enemy("drone", {0, 0, 10});
    start();
    run(1, kStep);
    ASSERT_TRUE(launcher_->Launch(0));
    SceneObject* missile = scene().find("missile");
    ASSERT_NE(missile, nullptr);
    EXPECT_FLOAT_EQ(missile->getComponent<HomingMissile>()->speed, 20) << "armed from the slot";
    // The drone's face is 9.5 units away, about 24 frames of flight, so 60 frames leave ample
    // room.
    for (int i = 0; i < 60 && scene().find("missile"); ++i) run(1, kStep);
    EXPECT_EQ(scene().find("missile"), nullptr);
    EXPECT_FLOAT_EQ(drone.hitPoints, 60);
}

}  // namespace
}  // namespace qb::test
