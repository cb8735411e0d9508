/*
 * Checks how LevelManager sets up the Gameplay scene for a chosen level index, against one table
 * that holds each level's expected values. Most tests start a GameplayRun with an index, run a
 * frame or more, and then compare the manager's fields, the scene's objects and the recorded
 * trace. The trace shows what the final state cannot: how often something happened and in what
 * order. The same table also drives the check of the authored content and the expected list of
 * registered fields, so a changed row affects all three.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../GameplayRun.h"
#include "app/AllTypes.h"
#include "game/frontend/CashManager.h"
#include "game/level/LevelManager.h"
#include "game/level/SoundController.h"
#include "game/ui/FadeInOut.h"
#include "game/ui/UiManager.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Text.h"
#include "platform/kits/camera/FollowCamera.h"

namespace qb {
namespace {

using json = nlohmann::json;
using test::GameplayRun;

// Compares position and rotation as a distance and an angle with small tolerances, because exact
// equality is too strict for floats that went through transforms.
void expectSamePlace(const SceneObject& actual, const SceneObject& expected) {
    EXPECT_NEAR(distance(actual.position(), expected.position()), 0.0f, 1e-4f) << actual.name();
    EXPECT_NEAR(angle(actual.rotation(), expected.rotation()), 0.0f, 0.05f) << actual.name();
}

// Turns the zero-based index into the scene's one-based name: 0 gives "Level1".
std::string levelName(int index) {
    return "Level" + std::to_string(index + 1);
}

// The level table, row by row.
struct LevelCase {
    // The time appears three ways that must agree: seconds is mint * 60 + sec, so 200 is 3 and 20.
    // The clock text starts with a space and does not pad the seconds, so 300 reads " 5:0".
    // waveSize counts the enemies of one wave, and portals is the number of waves.
    int index;
    int cash;
    int seconds;
    int mint;
    int sec;
    const char* clock;
    int waveSize;
    int portals;
};

const LevelCase kLevelTable[] = {
    {0, 200, 200, 3, 20, " 3:20", 2, 1}, {1, 300, 300, 5, 0, " 5:0", 4, 1},
    {2, 450, 450, 7, 30, " 7:30", 2, 3}, {3, 450, 450, 7, 30, " 7:30", 3, 2},
    {4, 500, 500, 8, 20, " 8:20", 4, 2}, {5, 540, 540, 9, 0, " 9:0", 5, 2},
    {6, 540, 540, 9, 0, " 9:0", 3, 3},   {7, 540, 540, 9, 0, " 9:0", 5, 2},
    {8, 540, 540, 9, 0, " 9:0", 6, 2},   {9, 540, 540, 9, 0, " 9:0", 6, 2},
};

class LevelTableTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelTableTest, SceneStartSetsTheLevelUp) {
    const LevelCase& c = GetParam();
    GameplayRun run(c.index);
    // One frame is enough for the whole setup; the checks below rely on nothing later.
    run.run(1);
    LevelManager& lm = run.levelManager();

    EXPECT_EQ(lm.currentlevel, c.index);
    EXPECT_EQ(lm.levelCash, c.cash);
    EXPECT_EQ(lm.timeAmount, c.seconds);
    EXPECT_EQ(lm.mint, c.mint);
    EXPECT_EQ(lm.sec, c.sec);
    // This is the size of one wave, not of the level: index 2 expects 2 here although it has 6
    // spawn points.
    EXPECT_EQ(lm.totalCount, c.waveSize);
    EXPECT_EQ(lm.timeText->text(), c.clock);
    // A single write means that only the setup has touched the clock; a countdown tick would add a
    // second one.
    EXPECT_EQ(run.traced({{"ev", "text"}, {"obj", "timeText"}}).size(), 1u) << "the clock does not run yet";

    std::vector<json> designs = run.traced({{"ev", "design"}});
    ASSERT_EQ(designs.size(), 1u);
    // The zero-based index is followed by a fixed "1", so index 4 reports "Gameplay
    // Level41Screen".
    EXPECT_EQ(designs[0]["value"], "Gameplay Level" + std::to_string(c.index) + "1Screen");

    // Exactly one level root may be active; a second one would put another level's content into
    // the scene.
    for (int other = 0; other < LevelManager::kLevelCount; ++other)
        EXPECT_EQ(run.object(levelName(other)).activeSelf(), other == c.index) << levelName(other);

    SceneObject& wolf = run.object("wolf");
    EXPECT_TRUE(wolf.activeSelf());
    std::string spawn = levelName(c.index) + "/level" + std::to_string(c.index + 1) + "WolfSpwanPoint";
    // The wolf must take over the spawn point's rotation as well as its position.
    expectSamePlace(wolf, run.object(spawn));

    SceneObject& camera = run.object("vehicelCam");
    EXPECT_TRUE(camera.activeSelf());
    // The camera is compared by pointer, so it has to follow this very wolf object.
    EXPECT_EQ(lm.vehicelCam->target, &wolf);
    EXPECT_FALSE(run.object("helicopter").activeSelf());
    EXPECT_FALSE(run.object("tranformationModel").activeSelf());
}

// The authored content each level's field group points at.
TEST_P(LevelTableTest, FieldGroupHoldsTheLevelsOwnContent) {
    const LevelCase& c = GetParam();
    // Index -1 sets no level up, so the active states read below are the authored ones and not the
    // result of a level start.
    GameplayRun run(-1);
    const std::string n = std::to_string(c.index + 1);
    SceneObject& root = run.object(levelName(c.index));
    auto g = run.levelManager().levelGroup(c.index);
    // Stops here when the group is missing, since everything below reads through it.
    ASSERT_TRUE(g.has_value());

    ASSERT_NE(g->wolfSpawnPoint, nullptr);
    EXPECT_EQ(g->wolfSpawnPoint->name(), "level" + n + "WolfSpwanPoint");
    EXPECT_TRUE(g->wolfSpawnPoint->isDescendantOf(root));

    // Each wave needs its own points: index 2 has waves of 2 and 3 portals, so 6 in all.
    ASSERT_EQ(g->enemySpawnPoints->size(), static_cast<size_t>(c.waveSize * c.portals))
        << "one point per enemy";
    for (const SceneObject* p : *g->enemySpawnPoints) {
        ASSERT_NE(p, nullptr);
        // The names repeat a pattern across levels, so being under the level's own root is what
        // proves that a point was not wired to another level.
        EXPECT_TRUE(p->isDescendantOf(root)) << p->path();
        EXPECT_GE(p->position().y, 4.0f) << p->path() << " flies above the street";
        EXPECT_LE(p->position().y, 8.0f) << p->path();
    }

    ASSERT_EQ(g->portalCount, c.portals);
    for (int i = 0; i < c.portals; ++i) {
        const SceneObject* portal = g->portals[static_cast<size_t>(i)];
        ASSERT_NE(portal, nullptr);
        // A lone portal has no number in its name: index 0 uses "level1EnmiesOpenPortal", while
        // index 2 uses the same pattern ending in 1, 2 and 3.
        std::string name = "level" + n + "EnmiesOpenPortal" + (c.portals == 1 ? "" : std::to_string(i + 1));
        EXPECT_EQ(portal->name(), name);
        EXPECT_TRUE(portal->isDescendantOf(root)) << name;
        EXPECT_EQ(portal->activeSelf(), i == 0) << name << ": only the first portal opening is open at first";
    }
    ASSERT_NE(g->completeObject, nullptr);
    EXPECT_EQ(g->completeObject->name(), "level" + n + "CompleteSpwaner");
    EXPECT_TRUE(g->completeObject->isDescendantOf(root));
    // The completion object must start inactive, or the level could show its destination before
    // the waves are done.
    EXPECT_FALSE(g->completeObject->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelTableTest, ::testing::ValuesIn(kLevelTable),
                         [](const auto& info) { return "Index" + std::to_string(info.param.index); });

// Scene files, scripts and traces use these names, misspellings included, in this order.
TEST(LevelManagerFields, RegisteredUnderTheirNamesInOrder) {
    // No scene is started here, so the types have to be registered by hand before the registry is
    // read.
    registerAllTypes();
    std::vector<std::string> want = {"uimanager",
                                     "vehicelCam",
                                     "soundcontroller",
                                     "playerHealth",
                                     "cashManager",
                                     "fade",
                                     "gameLevels",
                                     "currentlevel",
                                     "timeText",
                                     "timefail",
                                     "hitfail",
                                     "turnAlertText",
                                     "stationAlertText",
                                     "timeAmount",
                                     "mint",
                                     "sec",
                                     "vehicleArrow",
                                     "targetPositionForArrow",
                                     "animCam",
                                     "wolf",
                                     "helicopter",
                                     "bumbleBeeEnemy",
                                     "assualtMechRobotEnemy",
                                     "tranformationModel",
                                     "currentPlayer",
                                     "shootButton",
                                     "levelCash",
                                     "enemiesDeadCount"};
    // The level fields sit between the two fixed runs of names, level by level. Each level adds
    // its wolf point, its enemy points, one field per portal and its completion object, so index 2
    // adds 3 + 3 = 6.
    for (const LevelCase& c : kLevelTable) {
        const std::string n = "level" + std::to_string(c.index + 1);
        want.push_back(n + "WolfSpwanPoint");
        want.push_back(n + "EnemiesSpwanPoints");
        for (int p = 1; p <= c.portals; ++p)
            want.push_back(n + "EnmiesOpenPortal" + (c.portals == 1 ? "" : std::to_string(p)));
        want.push_back(n + "CompleteSpwaner");
    }
    for (const char* tail :
         {"afterObjective", "enemyShowCount", "totalCount", "checkforRateUS", "ratepanel", "ispausednow",
          "havetoUseCar", "tutorialImg", "carFuel", "fuelPalenty", "fuelAmount", "miniObj", "miniObjText"})
        want.push_back(tail);

    std::vector<std::string> got;
    for (const FieldInfo& f : registry().of<LevelManager>().fields) got.push_back(f.name);
    // Comparing whole vectors checks order as well as names, so inserting or moving a field fails
    // even if no name changes.
    EXPECT_EQ(got, want);
    // Guards the expected list itself: 28 names before the levels, 10 * 3 + 20 portals = 50 for
    // the levels, and 13 after them.
    EXPECT_EQ(want.size(), 28u + 50u + 13u);
}

class OutOfRangeTest : public ::testing::TestWithParam<int> {};

// An index without a level must not stop the start sequence: the level values stay at 0 and no
// object is activated, yet the design event, the log line and the waiting sequence still come.
TEST_P(OutOfRangeTest, SetsNothingUpButStillReportsAndIdles) {
    const int index = GetParam();
    GameplayRun run(index);
    run.run(3);
    LevelManager& lm = run.levelManager();

    EXPECT_EQ(lm.currentlevel, index);
    EXPECT_EQ(lm.levelCash, 0);
    EXPECT_EQ(lm.timeAmount, 0);
    EXPECT_EQ(lm.mint, 0);
    EXPECT_EQ(lm.sec, 0);
    EXPECT_EQ(lm.totalCount, 0);
    EXPECT_EQ(lm.timeText->text(), " 0:00") << "the clock text stays as authored";
    // An unchanged text could also come from writing the same value again; the empty trace rules
    // that out.
    EXPECT_TRUE(run.traced({{"ev", "text"}, {"obj", "timeText"}}).empty());
    EXPECT_TRUE(run.traced({{"ev", "active"}}).empty()) << "nothing is activated";
    EXPECT_FALSE(run.object("wolf").activeSelf());
    EXPECT_FALSE(run.object("vehicelCam").activeSelf());
    EXPECT_FALSE(lm.levelGroup(index).has_value());

    // The index goes in unchecked, so -1 reports "Gameplay Level-11Screen".
    std::string design = "Gameplay Level" + std::to_string(index) + "1Screen";
    EXPECT_EQ(run.traced({{"ev", "design"}, {"value", design}}).size(), 1u);
    EXPECT_EQ(run.traced({{"ev", "log"}, {"value", "just started"}}).size(), 1u);
    EXPECT_TRUE(lm.isSequenceRunning("ArrowPointing"));
}

// 10 is the first index past the table, 12 lies further out and -1 is below it. gtest names cannot
// hold a minus sign, so -1 is shown as 99.
INSTANTIATE_TEST_SUITE_P(Indexes, OutOfRangeTest, ::testing::Values(12, 10, -1), [](const auto& info) {
    return "Index" + std::to_string(info.param < 0 ? 99 : info.param);
});

// With no level chosen at all, the start falls back to index 0. This differs from -1, which is a
// stored choice and sets nothing up.
TEST(LevelManagerStart, AbsentLevelToLoadPlaysTheFirstLevel) {
    GameplayRun run(std::nullopt);
    run.run(1);
    EXPECT_EQ(run.levelManager().currentlevel, 0);
    EXPECT_TRUE(run.object("Level1").activeSelf());
    EXPECT_EQ(run.traced({{"ev", "design"}, {"value", "Gameplay Level01Screen"}}).size(), 1u);
}

TEST(LevelManagerStart, FindsItsPartnersAndSetsUpBeforeReporting) {
    GameplayRun run(4);
    run.run(1);
    LevelManager& lm = run.levelManager();
    EXPECT_EQ(lm.uimanager, run.scene().findObjectOfType<UiManager>());
    EXPECT_EQ(lm.soundcontroller, run.scene().findObjectOfType<SoundController>());
    EXPECT_EQ(lm.fade, run.scene().findObjectOfType<FadeInOut>());
    EXPECT_EQ(lm.cashManager, run.scene().findObjectOfType<CashManager>());
    // The comparisons above would also pass if both sides were null, so each partner is checked
    // for presence too.
    EXPECT_NE(lm.uimanager, nullptr);
    EXPECT_NE(lm.soundcontroller, nullptr);
    EXPECT_NE(lm.fade, nullptr);
    EXPECT_NE(lm.cashManager, nullptr);

    long clock = run.firstIndex({{"ev", "text"}, {"obj", "timeText"}, {"value", " 8:20"}});
    long camera = run.firstIndex({{"ev", "active"}, {"obj", "vehicelCam"}, {"value", true}});
    long wolf = run.firstIndex({{"ev", "active"}, {"obj", "wolf"}, {"value", true}});
    long level = run.firstIndex({{"ev", "active"}, {"obj", "Level5"}, {"value", true}});
    long design = run.firstIndex({{"ev", "design"}, {"value", "Gameplay Level41Screen"}});
    long idle = run.firstIndex({{"ev", "log"}, {"value", "just started"}});
    // Once the first index is known to be 0 or more, the strictly rising chain below proves that
    // the later events were found as well.
    ASSERT_GE(clock, 0);
    EXPECT_LT(clock, camera);
    EXPECT_LT(camera, wolf);
    EXPECT_LT(wolf, level);
    EXPECT_LT(level, design);
    EXPECT_LT(design, idle);
}

TEST(LevelManagerStart, ArrowPointingLogsOnceAndKeepsWaitingFrameByFrame) {
    GameplayRun run(0);
    run.run(1);
    LevelManager& lm = run.levelManager();
    // Frames keep coming at time scale 0, and so does a one-frame wait.
    run.engine().time().setTimeScale(0);
    // Two seconds' worth of frames: long enough for a wait that restarted its sequence to log a
    // second time.
    run.run(120);
    EXPECT_TRUE(lm.isSequenceRunning("ArrowPointing"));
    EXPECT_EQ(run.traced({{"ev", "log"}, {"value", "just started"}}).size(), 1u);
}

TEST(LevelManagerStart, AFrozenTimeScaleFromThePreviousSceneIsReleased) {
    // The callback freezes the time scale before the scene loads, as a paused earlier scene would
    // leave it.
    GameplayRun run(2, [](Engine& e) { e.time().setTimeScale(0); });
    EXPECT_EQ(run.engine().time().timeScale(), 1.0f) << "set on creation, before the first frame";
    // Only the difference is checked, so the result does not depend on where the clock stood when
    // the scene began: 60 frames must add one second.
    const double before = run.engine().time().time();
    run.run(60);
    EXPECT_NEAR(run.engine().time().time() - before, 1.0, 1e-3);
    EXPECT_TRUE(run.object("Level3").activeSelf());
}

}  // namespace
}  // namespace qb
