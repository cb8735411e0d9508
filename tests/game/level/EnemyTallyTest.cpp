// The enemy tally, the unlock rule at completion and the enemies' death contract, in the real
// Gameplay scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../GameplayRun.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/Text.h"
#include "platform/kits/enemy/LocationDamage.h"

namespace qb {
namespace {

using test::GameplayRun;

// One row per level. The size of opened is also the number of waves, so waveSize times that size
// is the number of deaths that finishes the level's tally.
struct TallyCase {
    int level;
    int waveSize;
    // Activated at one, two, three waves' worth of deaths; the last is the completion object.
    std::vector<const char*> opened;
};

// Level index 2, for example, opens its second portal at death 2, its third at death 4 and the
// completion object at death 6.
const TallyCase kTally[] = {
    {0, 2, {"level1CompleteSpwaner"}},
    {1, 4, {"level2CompleteSpwaner"}},
    {2, 2, {"level3EnmiesOpenPortal2", "level3EnmiesOpenPortal3", "level3CompleteSpwaner"}},
    {3, 3, {"level4EnmiesOpenPortal2", "level4CompleteSpwaner"}},
    {4, 4, {"level5EnmiesOpenPortal2", "level5CompleteSpwaner"}},
    {5, 5, {"level6EnmiesOpenPortal2", "level6CompleteSpwaner"}},
    {6, 3, {"level7EnmiesOpenPortal2", "level7EnmiesOpenPortal3", "level7CompleteSpwaner"}},
    {7, 5, {"level8EnmiesOpenPortal2", "level8CompleteSpwaner"}},
    {8, 6, {"level9EnmiesOpenPortal2", "level9CompleteSpwaner"}},
    {9, 6, {"level10EnmiesOpenPortal2", "level10CompleteSpwaner"}},
};

std::string killText(int n, int of) {
    return "Kill " + std::to_string(n) + "/" + std::to_string(of) + " Enemies.";
}

class EnemyTallyTest : public ::testing::TestWithParam<TallyCase> {};

// Deaths are reported by calling the tally directly, so the result depends on the count alone and
// not on enemies being spawned or fought.
TEST_P(EnemyTallyTest, WaveEndsOpenTheNextObjectiveAndLaterDeathsOpenNothing) {
    const TallyCase& c = GetParam();
    GameplayRun run(c.level);
    run.run(1);
    LevelManager& lm = run.levelManager();
    // Indexes start at 0 and the scene's level names at 1. The path through the level's root keeps
    // the lookup inside that level.
    const std::string root = "Level" + std::to_string(c.level + 1) + "/";
    // Checked first, because an objective that was already active would make the later checks pass
    // without the tally opening it.
    for (const char* name : c.opened) ASSERT_FALSE(run.object(root + name).activeSelf()) << name;

    const int total = c.waveSize * static_cast<int>(c.opened.size());
    // Two deaths beyond the last wave show that the count goes on while no objective opens.
    for (int dead = 1; dead <= total + 2; ++dead) {
        SCOPED_TRACE("death " + std::to_string(dead));
        lm.enemyDeadCountCheck();
        EXPECT_EQ(lm.enemiesDeadCount, dead);
        // Position within the wave, from 1 to waveSize: with waves of 2, deaths 1 to 4 give 1, 2,
        // 1, 2. After the last wave it starts again at 1 and no longer ends a wave.
        const int inWave = dead <= total ? (dead - 1) % c.waveSize + 1 : dead - total;
        EXPECT_EQ(lm.miniObjText->text(), killText(inWave, c.waveSize));
        // Whole waves finished so far, capped at the number of objectives: with one wave of 2,
        // death 4 would otherwise ask for a second objective that does not exist.
        const int opened = std::min(dead / c.waveSize, static_cast<int>(c.opened.size()));
        for (size_t k = 0; k < c.opened.size(); ++k)
            EXPECT_EQ(run.object(root + c.opened[k]).activeSelf(), static_cast<int>(k) < opened)
                << c.opened[k];
        const bool waveEnd = dead <= total && dead % c.waveSize == 0;
        // At a wave's end the shown count is already back to 0, while the text checked above still
        // reads the full wave, such as "Kill 2/2 Enemies."
        EXPECT_EQ(lm.enemyShowCount, waveEnd ? 0 : inWave);
        if (waveEnd) {
            run.run(31);  // the mini-objective follows half a second later
            EXPECT_EQ(lm.miniObjText->text(), dead == total ? "Reach to the destination for task Completion."
                                                            : "Move to the next portal opening.");
        }
    }
    // An object that is active cannot tell how often it was activated; the trace can, and it must
    // hold one activation for each objective.
    for (const char* name : c.opened)
        EXPECT_EQ(run.traced({{"ev", "active"}, {"obj", name}, {"value", true}}).size(), 1u) << name;
}

INSTANTIATE_TEST_SUITE_P(Levels, EnemyTallyTest, ::testing::ValuesIn(kTally),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

// Index 12 has no row, so the wave size stays 0. The tally must take that without ending a wave:
// 14 deaths read "Kill 14/0 Enemies." and activate nothing.
TEST(EnemyTallyOutsideTheTableTest, ALevelIndexOutOfRangeOnlyCounts) {
    GameplayRun run(12);
    run.run(1);
    LevelManager& lm = run.levelManager();
    for (int i = 0; i < 14; ++i) lm.enemyDeadCountCheck();
    EXPECT_EQ(lm.enemiesDeadCount, 14);
    EXPECT_EQ(lm.miniObjText->text(), killText(14, 0));
    EXPECT_TRUE(run.traced({{"ev", "active"}, {"value", true}}).empty());
}

// An empty written means that completion must leave the stored value as it is.
struct UnlockCase {
    int level;
    int stored;
    std::optional<int> written;
};

// Completion stores the level index plus one, and only when that is higher: level 5 with 2 stored
// gives 6, not 3, while level 3 with 6 stored changes nothing. Level 9 is the last and writes
// nothing, whatever is stored.
const UnlockCase kUnlock[] = {
    {0, 0, 1},
    {3, 3, 4},
    {5, 2, 6},
    {8, 8, 9},
    {3, 6, std::nullopt},
    {2, 3, std::nullopt},
    {9, 9, std::nullopt},
    {9, 3, std::nullopt},
};

class UnlockRuleTest : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockRuleTest, CompletionRaisesTheUnlockedLevelOnly) {
    const UnlockCase& c = GetParam();
    // The stored value goes in through the setup callback, so it is there before the scene loads.
    GameplayRun run(c.level, [&](Engine& e) { e.prefs().setInt("unlocklevel", c.stored); });
    run.run(1);
    run.levelManager().levelComplete();
    EXPECT_EQ(run.engine().prefs().getInt("unlocklevel", -1), c.written.value_or(c.stored));
    // The first write is the test's own, before the scene loads.
    EXPECT_EQ(run.traced({{"ev", "prefs_set"}, {"key", "unlocklevel"}}).size(), c.written ? 2u : 1u);
    EXPECT_TRUE(run.traced({{"ev", "prefs_save"}}).empty()) << "the rating cadence saves it, 2 s later";
    // 125 frames at 60 a second are just over the 2 s wait.
    run.run(125);
    EXPECT_EQ(run.traced({{"ev", "prefs_save"}}).size(), 1u);
}

// The level alone would repeat, as 3 and 9 occur twice, and gtest needs unique names; the stored
// value tells the rows apart.
INSTANTIATE_TEST_SUITE_P(Table, UnlockRuleTest, ::testing::ValuesIn(kUnlock), [](const auto& info) {
    return "level" + std::to_string(info.param.level) + "_stored" + std::to_string(info.param.stored);
});

// Two drones and a mech robot of the level's templates, each hit three times over its hit points.
TEST(EnemyDeathContractTest, EachDeathCountsOnceAndOnlyDronesBlast) {
    GameplayRun run(0);
    run.run(1);
    LevelManager& lm = run.levelManager();
    Scene& s = run.scene();
    std::vector<SceneObject*> enemies = {&s.spawn(*lm.bumbleBeeEnemy, {0, 5, 0}, Quat()),
                                         &s.spawn(*lm.assualtMechRobotEnemy, {4, 0, 0}, Quat()),
                                         &s.spawn(*lm.bumbleBeeEnemy, {8, 5, 0}, Quat())};
    for (SceneObject* e : enemies) {
        LocationDamage* d = e->getComponent<LocationDamage>();
        ASSERT_NE(d, nullptr) << e->name();
        // Any one of the hits is enough to kill, so the second and third land on an enemy that is
        // already dead and must not count again.
        for (int i = 0; i < 3; ++i) d->ApplyDamage(1000, Vec3(), Vec3(), nullptr, true, false);
    }
    // Nine hits, three deaths: a count per hit would give 9.
    EXPECT_EQ(lm.enemiesDeadCount, 3);
    EXPECT_EQ(run.traced({{"ev", "text"}, {"obj", "miniObjText"}}).size(), 3u);
    EXPECT_EQ(run.traced({{"ev", "sound"}, {"action", "play_once"}, {"clip", "blast"}}).size(), 2u);
    // The blast of each drone comes before its count.
    long firstBlast = run.firstIndex({{"ev", "sound"}, {"clip", "blast"}});
    // The first enemy killed is a drone, so the first blast and the first count text belong to the
    // same death.
    long firstCount = run.firstIndex({{"ev", "text"}, {"obj", "miniObjText"}});
    EXPECT_LT(firstBlast, firstCount);
}

}  // namespace
}  // namespace qb
