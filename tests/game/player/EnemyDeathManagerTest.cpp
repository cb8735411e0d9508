/*
 * Follows spawned drones through choosing a target, reacting to hits and dying, using the
 * components' state and the run's trace of animation and sound events. Tests create a drone with
 * spawnDrone, damage it through hit and move time on with run_.run. The trace covers the whole
 * run, so the counts from animEvents are running totals: an unchanged number after another action
 * means that the action added nothing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../GameplayRun.h"
#include "game/player/EnemyDeathManager.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kits/enemy/LocationDamage.h"
#include "platform/kits/enemy/ShooterAI.h"
#include "platform/kits/weapons/WeaponLauncher.h"

namespace qb::test {
namespace {

using json = nlohmann::json;

// The first level in play, and drones of the game's own template spawned by hand near the wolf.
class EnemyDeathManagerTest : public ::testing::Test {
protected:
    EnemyDeathManagerTest() : run_(0) { run_.run(2); }
    // The step after the spawn lets the drone's components start, so its target is set by the time
    // the caller gets it.
    SceneObject& spawnDrone(Vec3 at = {-60, 6, -55}) {
        SceneObject& d = run_.scene().spawn(*run_.levelManager().bumbleBeeEnemy, at, Quat::identity());
        run_.run(1);
        return d;
    }
    // Runs no step, so what a test sees right after this call happened within the damage call
    // itself.
    static void hit(SceneObject& drone, float amount) {
        drone.getComponent<LocationDamage>()->ApplyDamage(amount, {}, {}, nullptr, true, false);
    }
    // Adds the event kind and the object name to a copy of the filter. Drones of this template
    // share the name, so the count is not per drone.
    size_t animEvents(const json& match) {
        json m = match;
        m["ev"] = "anim";
        m["obj"] = "BumbleBee";
        return run_.traced(m).size();
    }
    GameplayRun run_;
};

TEST_F(EnemyDeathManagerTest, ADroneGoesAfterTheFormThePlayerIsIn) {
    LevelManager& lm = run_.levelManager();
    SceneObject& first = spawnDrone();
    EXPECT_EQ(first.getComponent<ShooterAI>()->target, lm.wolf) << "before any form change: the wolf";
    // Sets the current form directly, without a transformation. The drone already in play must
    // keep the target it took when it spawned.
    lm.currentPlayer = lm.helicopter;
    SceneObject& second = spawnDrone();
    EXPECT_EQ(second.getComponent<ShooterAI>()->target, lm.helicopter);
    EXPECT_EQ(first.getComponent<ShooterAI>()->target, lm.wolf) << "a spawn turns no one else";
}

TEST_F(EnemyDeathManagerTest, HitsReactAndTheDeathEventDiesOnceThenTheBodyGoes) {
    LevelManager& lm = run_.levelManager();
    SceneObject& drone = spawnDrone();
    run_.run(30);
    hit(drone, 10);
    EXPECT_EQ(animEvents({{"trigger", "Hit"}}), 1u);
    hit(drone, 0);
    EXPECT_EQ(animEvents({{"trigger", "Hit"}}), 1u) << "a hit that does no damage shows nothing";

    hit(drone, 1000);
    EXPECT_EQ(lm.enemiesDeadCount, 1) << "counted at the death itself";
    EXPECT_EQ(animEvents({{"trigger", "Dying"}}), 1u);
    EXPECT_EQ(animEvents({{"trigger", "Death"}}), 0u) << "Die waits for the dying state's event";
    // At 60 steps a second this is 0.25 s, just beyond the event.
    run_.run(15);  // past the event at 0.2 s
    EXPECT_EQ(animEvents({{"trigger", "Death"}}), 1u);
    EXPECT_EQ(animEvents({{"param", "Death1"}, {"value", true}}), 1u);
    EXPECT_EQ(animEvents({{"clip", "Death"}}), 1u);
    // Behaviour and physics are off by now, but the object itself must remain for the rest of the
    // five seconds.
    EXPECT_FALSE(drone.getComponent<ShooterAI>()->enabled());
    EXPECT_FALSE(drone.getComponent<WeaponLauncher>()->enabled());
    EXPECT_FALSE(drone.getComponent<Collider>()->enabled());
    EXPECT_FALSE(drone.getComponent<Rigidbody>()->enabled());
    EXPECT_FALSE(drone.destroyed());

    // A second deadly hit on the dying drone must not restart the sequence, which the totals at
    // the end confirm.
    hit(drone, 1000);
    // Five more seconds on top of the 15 steps already run; Die ran during those steps, so its
    // delay has passed in full.
    run_.run(60 * 5);
    EXPECT_TRUE(drone.destroyed()) << "5 s after Die";
    EXPECT_EQ(animEvents({{"trigger", "Death"}}), 1u) << "Die ran once";
    EXPECT_EQ(lm.enemiesDeadCount, 1) << "and the death counted once";
    EXPECT_EQ(run_.traced({{"ev", "sound"}, {"clip", "blast"}}).size(), 1u);
}

TEST_F(EnemyDeathManagerTest, KeptBodiesKeepTheirPhysics) {
    SceneObject& drone = spawnDrone();
    // Must be set before the deadly hit, since it decides what Die does with the body.
    drone.getComponent<EnemyDeathManager>()->removeComponentsAfterDie = false;
    hit(drone, 1000);
    // Die comes about 0.2 s after the hit and removal would follow 5 s later, so six seconds would
    // be enough to see the body go.
    run_.run(60 * 6);
    EXPECT_EQ(animEvents({{"trigger", "Death"}}), 1u);
    EXPECT_FALSE(drone.getComponent<ShooterAI>()->enabled());
    EXPECT_TRUE(drone.getComponent<Collider>()->enabled());
    EXPECT_TRUE(drone.getComponent<Rigidbody>()->enabled());
    EXPECT_FALSE(drone.destroyed());
}

}  // namespace
}  // namespace qb::test
