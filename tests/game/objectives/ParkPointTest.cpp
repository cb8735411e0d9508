// Objective points in the real Gameplay scene: who fires them, and what each of the thirty does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../GameplayRun.h"
#include "game/objectives/ParkPoint.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Text.h"

namespace qb {
namespace {

using test::GameplayRun;
using json = nlohmann::json;

// The level is a zero-based index. Enemies take consecutive spawn points from firstSpawn on: the
// row with value 6 has firstSpawn 4 and 2 enemies, so it uses points 4 and 5. For a completion
// point firstSpawn is not used.
struct PointCase {
    int value;
    int level;
    const char* object;
    int firstSpawn;  // index into the level's spawn points
    int enemies;     // 0: a completion point
};

// clang-format off
const PointCase kPoints[] = {
    {0, 0, "level1EnmiesOpenPortal", 0, 2},   {1, 0, "level1CompleteSpwaner", 0, 0},
    {2, 1, "level2EnmiesOpenPortal", 0, 4},   {3, 1, "level2CompleteSpwaner", 0, 0},
    {4, 2, "level3EnmiesOpenPortal1", 0, 2},  {5, 2, "level3EnmiesOpenPortal2", 2, 2},
    {6, 2, "level3EnmiesOpenPortal3", 4, 2},  {7, 2, "level3CompleteSpwaner", 0, 0},
    {8, 3, "level4EnmiesOpenPortal1", 0, 3},  {9, 3, "level4EnmiesOpenPortal2", 3, 3},
    {10, 3, "level4CompleteSpwaner", 0, 0},
    {11, 4, "level5EnmiesOpenPortal1", 0, 4}, {12, 4, "level5EnmiesOpenPortal2", 4, 4},
    {13, 4, "level5CompleteSpwaner", 0, 0},
    {14, 5, "level6EnmiesOpenPortal1", 0, 5}, {15, 5, "level6EnmiesOpenPortal2", 5, 5},
    {16, 5, "level6CompleteSpwaner", 0, 0},
    {17, 6, "level7EnmiesOpenPortal1", 0, 3}, {18, 6, "level7EnmiesOpenPortal2", 3, 3},
    {19, 6, "level7EnmiesOpenPortal3", 6, 3}, {20, 6, "level7CompleteSpwaner", 0, 0},
    {21, 7, "level8EnmiesOpenPortal1", 0, 5}, {22, 7, "level8EnmiesOpenPortal2", 5, 5},
    {23, 7, "level8CompleteSpwaner", 0, 0},
    {24, 8, "level9EnmiesOpenPortal1", 0, 6}, {25, 8, "level9EnmiesOpenPortal2", 6, 6},
    {26, 8, "level9CompleteSpwaner", 0, 0},
    {27, 9, "level10EnmiesOpenPortal1", 0, 6}, {28, 9, "level10EnmiesOpenPortal2", 6, 6},
    {29, 9, "level10CompleteSpwaner", 0, 0},
};
// clang-format on

std::string pathOf(const PointCase& c) {
    // Object names count levels from one, so level index 2 gives a path that starts with
    // "Level3/".
    return "Level" + std::to_string(c.level + 1) + "/" + c.object;
}

// Each row of kPoints becomes a test of its own with a fresh run, so a point that fires leaves
// nothing behind for the next row.
class ParkPointTableTest : public ::testing::TestWithParam<PointCase> {};

// The wolf is placed on the point, as the player walks onto it.
TEST_P(ParkPointTableTest, ReachingThePointDoesItsStepOnceAndRemovesIt) {
    const PointCase& c = GetParam();
    GameplayRun run(c.level);
    run.run(1);
    run.levelManager().HitOkay();  // the mini-objective panel is on screen from here
    SceneObject& point = run.object(pathOf(c));
    point.setActive(true);  // later portal openings and completion points open with the tally
    auto* pp = point.getComponent<ParkPoint>();
    ASSERT_NE(pp, nullptr);
    // Ties the number authored on the scene object to the table row, before the effects of that
    // number are checked.
    EXPECT_EQ(static_cast<int>(pp->parkPointLevel), c.value);
    run.object("wolf").setPosition(point.position());
    // Moving the wolf reports nothing by itself; these steps let physics deliver the trigger
    // entry. The wolf stays on the point throughout, so the single close animation and the exact
    // spawn count also show that the step is not repeated.
    run.run(3);

    EXPECT_FALSE(point.activeSelf());
    EXPECT_EQ(run.traced({{"ev", "anim"}, {"clip", "MiniObjectiveClose"}}).size(), 1u);
    std::vector<json> spawns = run.traced({{"ev", "spawn"}});
    // This has to stop the test on a mismatch, because the loop below indexes spawns by enemy
    // number. At a completion point the list must be empty and the loop does nothing.
    ASSERT_EQ(spawns.size(), static_cast<size_t>(c.enemies));
    const std::vector<SceneObject*>& points = *run.levelManager().levelGroup(c.level)->enemySpawnPoints;
    for (int i = 0; i < c.enemies; ++i) {
        EXPECT_EQ(spawns[static_cast<size_t>(i)]["template"], "BumbleBee");
        // Enemies are expected in spawn-point order: with firstSpawn 3, enemy 1 must appear at
        // point 4. The at call throws if the level has too few points.
        Vec3 want = points.at(static_cast<size_t>(c.firstSpawn + i))->position();
        const json& pos = spawns[static_cast<size_t>(i)]["pos"];
        EXPECT_NEAR(distance(Vec3(pos[0], pos[1], pos[2]), want), 0.0f, 1e-3f) << "enemy " << i;
    }
    // The text holds the zero-based index followed by a fixed 1, so index 0 gives "Gameplay Level
    // 01 Complete Screen" and index 9 gives "Gameplay Level 91 Complete Screen".
    const std::string completion = "Gameplay Level " + std::to_string(c.level) + "1 Complete Screen";
    EXPECT_EQ(run.traced({{"ev", "design"}, {"value", completion}}).size(), c.enemies == 0 ? 1u : 0u);
    if (c.enemies > 0) {
        run.run(30);  // the kill count of the new wave, half a second later
        EXPECT_EQ(run.levelManager().miniObjText->text(),
                  "Kill 0/" + std::to_string(c.enemies) + " Enemies.");
    }
}

// The object name serves as the test name, so it must be unique in the table and hold only
// characters that GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(AllPoints, ParkPointTableTest, ::testing::ValuesIn(kPoints),
                         [](const auto& info) { return std::string(info.param.object); });

// Level index 0's first portal opening, entered by objects of other tags and with a bad value.
class ParkPointEntryTest : public ::testing::Test {
protected:
    // The member run_ is built before this body runs, so the step here acts on a loaded level.
    ParkPointEntryTest() { run_.run(1); }
    SceneObject& point() { return run_.object("Level1/level1EnmiesOpenPortal"); }
    // Calls the trigger handler directly, without moving the wolf, so the tag alone decides the
    // outcome. The wolf keeps the new tag afterwards, and the two steps give the effects time to
    // appear in the trace.
    void enterWith(const std::string& tag) {
        SceneObject& visitor = run_.object("wolf");
        visitor.setTag(tag);
        point().getComponent<ParkPoint>()->OnTriggerEnter(visitor);
        run_.run(2);
    }
    // Counts over the whole run, so a later call includes the spawns of earlier entries.
    size_t spawns() const { return run_.traced({{"ev", "spawn"}}).size(); }
    GameplayRun run_{0};
};

TEST_F(ParkPointEntryTest, OnlyATagContainingPlayerFiresIt) {
    enterWith("Enemy");
    enterWith("player");  // the test is case-sensitive
    EXPECT_EQ(spawns(), 0u);
    EXPECT_TRUE(point().activeSelf());
    // An exit after the refused entries must leave the point ready: the next entry, whose tag has
    // "Player" inside a longer word, still spawns the two enemies listed for value 0.
    point().getComponent<ParkPoint>()->OnTriggerExit(run_.object("wolf"));
    enterWith("PlayerWolf");
    EXPECT_EQ(spawns(), 2u);
    EXPECT_FALSE(point().activeSelf());
}

TEST_F(ParkPointEntryTest, AValueOutsideTheTableDoesNothingAndStaysArmed) {
    ParkPoint& pp = *point().getComponent<ParkPoint>();
    // The table's values run from 0 to 29, so 30 is the first one past its end. Entering twice
    // shows that the first entry did not use the point up either.
    pp.parkPointLevel = static_cast<ParkPoint::ParkPointLevel>(30);
    enterWith("Player");
    enterWith("Player");
    EXPECT_EQ(spawns(), 0u);
    EXPECT_TRUE(run_.traced({{"ev", "anim"}, {"clip", "MiniObjectiveClose"}}).empty());
    EXPECT_TRUE(point().activeSelf());
}

}  // namespace
}  // namespace qb
