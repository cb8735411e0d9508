/*
 * Checks which death phases an enemy announces, in what order, and that it does so only once. Hits
 * go straight to an enemy's LocationDamage, and two listeners on one scene object hear the result:
 * one writes each phase to the fixture's log, the other counts deaths. Nothing advances the engine
 * after the set-up frame, so every phase has to arrive within the hit that causes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../engine/TempDir.h"
#include "app/AllTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/kits/enemy/EnemyDeathListener.h"
#include "platform/kits/enemy/LocationDamage.h"

namespace qb {
namespace {

// Writes down every phase it hears, as "phase:enemy".
class RecordingListener : public Component, public EnemyDeathListener {
public:
    explicit RecordingListener(std::vector<std::string>& log) : log_(log) {}
    void OnEnemyBlast(SceneObject& e) override { log_.push_back("blast:" + e.name()); }
    void OnEnemyMarkerRemoved(SceneObject& e) override { log_.push_back("marker:" + e.name()); }
    void OnEnemyDead(SceneObject& e) override { log_.push_back("dead:" + e.name()); }

private:
    // Refers to the fixture's log rather than keeping its own, so the phases of different enemies
    // end up in one sequence.
    std::vector<std::string>& log_;
};

// A listener that takes part in the death alone, as the level controller does not need the marker.
class CountingListener : public Component, public EnemyDeathListener {
public:
    // Only this phase is overridden, so the class also shows that a listener may leave out the
    // other two.
    void OnEnemyDead(SceneObject&) override { ++deaths; }
    int deaths = 0;
};

// A drone and a mech robot of 30 hit points each, and two listeners.
class LocationDamageTest : public ::testing::Test {
protected:
    LocationDamageTest() {
        registerAllTypes();
        EngineOptions o;
        o.assetsDir = QB_TEST_DIR "/platform/kits/assets";
        o.dataDir = dir_.path();
        o.quietLog = true;
        engine_ = std::make_unique<Engine>(o);
        engine_->scenes().loadNow("EnemyDeathRig");
        SceneObject& l = *engine_->scene()->find("listeners");
        l.addComponent<RecordingListener>(log_);
        counter_ = &l.addComponent<CountingListener>();
        engine_->frame(1.0f / 60.0f);
    }
    // The name must belong to an object in the rig that carries a LocationDamage, since both
    // lookups are dereferenced.
    LocationDamage& enemy(const char* name) {
        return *engine_->scene()->find(name)->getComponent<LocationDamage>();
    }
    // Everything but the amount stays fixed, so the outcomes depend on hit points alone.
    static void hit(LocationDamage& d, float amount) {
        d.ApplyDamage(amount, Vec3(), Vec3(), nullptr, true, false);
    }

    test::TempDir dir_;
    std::unique_ptr<Engine> engine_;
    std::vector<std::string> log_;
    CountingListener* counter_ = nullptr;
};

TEST_F(LocationDamageTest, DiesOnceWhenTheHitPointsRunOutWhateverFollows) {
    LocationDamage& drone = enemy("drone");
    hit(drone, 10);
    // 30 - 10 - 19.5 leaves 0.5, so the drone is still alive. These values are exact in binary,
    // which lets the next hit reach exactly 0.
    hit(drone, 19.5f);
    EXPECT_FALSE(drone.isDead());
    EXPECT_TRUE(log_.empty());
    hit(drone, 0.5f);  // exactly to zero
    EXPECT_TRUE(drone.isDead());
    hit(drone, 1000);
    hit(drone, 1000);
    // Comparing the whole log catches a wrong order and a repeated phase alike, including any the
    // two later hits might add.
    EXPECT_EQ(log_, (std::vector<std::string>{"blast:drone", "marker:drone", "dead:drone"}));
    EXPECT_EQ(counter_->deaths, 1);
    EXPECT_FLOAT_EQ(drone.hitPoints, 0) << "hits on a dead enemy change nothing";
}

TEST_F(LocationDamageTest, MechRobotsDieWithoutTheBlast) {
    hit(enemy("mech"), 1000);
    hit(enemy("drone"), 1000);
    // Both of the mech's entries come before the drone's first, so one death is fully announced
    // before the next hit is dealt.
    EXPECT_EQ(log_, (std::vector<std::string>{"marker:mech", "dead:mech", "blast:drone", "marker:drone",
                                              "dead:drone"}));
    EXPECT_EQ(counter_->deaths, 2);
}

}  // namespace
}  // namespace qb
