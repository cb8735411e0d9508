// The reward count in the real Gameplay scene: what it shows, where it ends, what it stores.
#include <gtest/gtest.h>

#include "../GameplayRun.h"
#include "game/frontend/CashManager.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Text.h"

namespace qb {
namespace {

using test::GameplayRun;

// Starts reward counts with GoForReward on the scene's own manager, lets frames pass, and compares
// the two counters with the texts and the stored "PlayerCash". Frames must run before the call, so
// that the scene is up, and after it, so that the count can finish.
CashManager& cash(GameplayRun& run) {
    return *run.levelManager().cashManager;
}

TEST(CashManager, CountsEachRewardToTheFirstStepThatReachesItAndStoresWhatWasCounted) {
    struct Case {
        int objective, time;
        int counted1, counted2;
    };
    // Multiples of the steps end on their targets; others at the next step past them.
    const Case cases[] = {
        {200, 300, 200, 300},
        {25, 0, 25, 5},
        {540, 12, 550, 15},
        {0, -10, 25, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.objective) + ", " + std::to_string(c.time));
        GameplayRun run(0, [](Engine& e) { e.prefs().setInt("PlayerCash", 40); });
        run.run(2);
        CashManager& m = cash(run);
        m.GoForReward(c.objective, c.time);
        // Allows one frame per step, with steps of 25 and 5, and five to spare: 200 and 300 need 8
        // + 60 frames. The first step is taken even for a target of 0 or less, so 0 and -10 end at
        // 25 and 5.
        run.run((c.counted1 / 25 + c.counted2 / 5) + 5);
        EXPECT_EQ(m.count1, c.counted1);
        EXPECT_EQ(m.count2, c.counted2);
        EXPECT_EQ(m.objReward->text(), "$ " + std::to_string(c.counted1));
        EXPECT_EQ(m.timeReward->text(), "$ " + std::to_string(c.counted2));
        EXPECT_EQ(m.totalRewardAmount->text(), std::to_string(c.counted1 + c.counted2));
        EXPECT_TRUE(m.totalReward->activeSelf());
        EXPECT_EQ(run.engine().prefs().getInt("PlayerCash"), 40 + c.counted1 + c.counted2);
        EXPECT_EQ(m.previousCash, 40 + c.counted1 + c.counted2);
    }
}

TEST(CashManager, ASecondCountGoesOnFromTheFirst) {
    GameplayRun run(0);
    run.run(2);
    CashManager& m = cash(run);
    m.GoForReward(50, 5);
    run.run(10);
    m.GoForReward(100, 10);
    run.run(10);
    EXPECT_EQ(m.count1, 100);
    EXPECT_EQ(m.count2, 10);
    // Each count stores its full counters, not just the increase: 50 + 5, then 100 + 10, so 165 in
    // all.
    EXPECT_EQ(run.engine().prefs().getInt("PlayerCash"), 55 + 110);
}

}  // namespace
}  // namespace qb
