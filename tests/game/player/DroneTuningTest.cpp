#include <gtest/gtest.h>

#include "../GameplayRun.h"
#include "game/player/PlayerHealth.h"

namespace qb::test {
namespace {

// How long a standing wolf lasts against each wave size the levels use, its hits going the real way
// (the wolf's character, less its defense, into the shared pool): long enough to fight the wave off,
// short enough that standing still loses the level's 200 seconds.
TEST(DroneTuning, AnIdleWolfFallsWithinTheLevelTimeButNotAtOnce) {
    for (int level : {0, 8}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        GameplayRun run(level);
        run.run(2);
        LevelManager& lm = run.levelManager();
        const auto& points = *lm.levelGroup(level)->enemySpawnPoints;
        const Vec3 centre = points[0]->position();
        lm.wolf->setPosition({centre.x, 0, centre.z});
        for (int i = 0; i < lm.totalCount; ++i)
            run.scene().spawn(*lm.bumbleBeeEnemy, points[size_t(i)]->position(),
                              points[size_t(i)]->rotation());
        const float start = float(run.engine().time().time());
        for (int f = 0; f < 200 * 60 && !lm.playerHealth->isdead; ++f) run.run(1);
        ASSERT_TRUE(lm.playerHealth->isdead) << "the wave never killed it";
        const float lasted = float(run.engine().time().time()) - start;
        RecordProperty("lasted" + std::to_string(level), std::to_string(lasted));
        EXPECT_LT(lasted, 180);
        EXPECT_GT(lasted, level == 0 ? 40 : 12);
    }
}

}  // namespace
}  // namespace qb::test
