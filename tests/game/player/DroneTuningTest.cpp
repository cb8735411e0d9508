#include <gtest/gtest.h>

#include "../GameplayRun.h"
#include "platform/kits/enemy/DamageTaker.h"

namespace qb::test {
namespace {

// The wolf's pool as the drones meet it: 100 health behind 2 armour, where each hit is halved while
// any armour is left and the armour's half is lost.
class WolfPool : public Component, public DamageTaker {
public:
    void ApplyDamage(float amount, Vec3, Vec3) override {
        float toHealth = amount;
        if (armor > 0) {
            toHealth = amount * 0.5f;
            armor = std::max(armor - amount * 0.5f, 0.0f);
        }
        health = std::max(health - toHealth, 0.0f);
        if (health == 0 && diedAt < 0) diedAt = float(time().time());
    }
    float health = 100;
    float armor = 2;
    float diedAt = -1;
};

// How long a standing wolf lasts against each wave size the levels use: long enough to fight the
// wave off, short enough that standing still loses the level's 200 seconds.
TEST(DroneTuning, AnIdleWolfFallsWithinTheLevelTimeButNotAtOnce) {
    for (int level : {0, 8}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        GameplayRun run(level);
        run.run(2);
        LevelManager& lm = run.levelManager();
        WolfPool& pool = lm.wolf->addComponent<WolfPool>();
        const auto& points = *lm.levelGroup(level)->enemySpawnPoints;
        const Vec3 centre = points[0]->position();
        lm.wolf->setPosition({centre.x, 0, centre.z});
        for (int i = 0; i < lm.totalCount; ++i)
            run.scene().spawn(*lm.bumbleBeeEnemy, points[size_t(i)]->position(),
                              points[size_t(i)]->rotation());
        const float start = float(run.engine().time().time());
        for (int s = 0; s < 200 && pool.diedAt < 0; ++s) run.run(60);
        ASSERT_GE(pool.diedAt, 0) << "the wave never killed it";
        const float lasted = pool.diedAt - start;
        RecordProperty("lasted" + std::to_string(level), std::to_string(lasted));
        EXPECT_LT(lasted, 180);
        EXPECT_GT(lasted, level == 0 ? 40 : 12);
    }
}

}  // namespace
}  // namespace qb::test
