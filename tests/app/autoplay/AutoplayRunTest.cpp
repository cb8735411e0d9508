// Whole headless runs of the autoplay bot on the shipped gameplay scene: it plays level 1 to the
// mission-complete panel, walks round a wall put in its way, answers the revive offer, and says so
// with a non-zero exit when the level is not completed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/engine/TempDir.h"
#include "app/headless/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefs.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr int kNotCompleted = 4;

class AutoplayRunTest : public testing::Test {
protected:
    AutoplayRunTest() {
        options.autoplay = true;
        options.scene = "Gameplay";
        options.dataDir = dir.path() / "data";
        options.seed = 7;
    }
    int run() { return runHeadless(options, out, err); }
    void script(const std::string& text) {
        dir.write("script.jsonl", text);
        options.scriptPath = dir.path() / "script.jsonl";
    }
    // A copy of the shipped assets to change for one test.
    fs::path copyAssets() {
        const fs::path assets = dir.path() / "assets";
        fs::copy(QB_DEFAULT_ASSETS, assets, fs::copy_options::recursive);
        options.assetsDir = assets;
        return assets;
    }
    // Level 1 with only what the game refers to (the wolf's spawn, the drones' spawn points, the
    // portal, the completion point, the water) and these buildings, in a copy of the shipped assets.
    void levelOneWith(const std::vector<json>& buildings) {
        const fs::path levelFile = copyAssets() / "scenes/levels/Level1.json";
        json level = json::parse(std::ifstream(levelFile));
        json kept = json::array();
        for (const json& c : level["children"])
            for (const char* name : {"level1WolfSpwanPoint", "level1EnemiesSpwanPoints",
                                     "level1EnmiesOpenPortal", "level1CompleteSpwaner", "level1Water"})
                if (c.value("name", "") == name) kept.push_back(c);
        for (const json& b : buildings) kept.push_back(b);
        level["children"] = kept;
        std::ofstream(levelFile) << level.dump(2);
    }
    // A wall 6 m high and 1 m thick, `length` long along its own x axis, turned `yaw` degrees.
    static json wall(const std::string& name, Vec2 centre, float yaw, float length) {
        return {{"name", name},
                {"tag", "Buildings"},
                {"position", {centre.x, 0, centre.y}},
                {"rotation", {0, yaw, 0}},
                {"components", {{{"type", "BoxCollider"}, {"size", {length, 6, 1}}, {"center", {0, 3, 0}}}}}};
    }
    void storeLevel(int index) {
        Log log;
        log.setQuiet(true);
        Prefs stored(options.dataDir, log, nullptr);
        stored.setInt("LevelToLoad", index);
        stored.save();
    }
    // The bot's lines, "autoplay: level N: " left off.
    std::vector<std::string> botLines(int level = 1) const {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        const std::string prefix = "autoplay: level " + std::to_string(level) + ": ";
        for (std::string l; std::getline(in, l);)
            if (l.rfind(prefix, 0) == 0) lines.push_back(l.substr(prefix.size()));
        return lines;
    }
    // The seconds in a line such as "portal 1 reached at 8.6 s".
    static double secondsIn(const std::string& line) {
        const size_t at = line.rfind(" at ");
        return at == std::string::npos ? -1 : std::stod(line.substr(at + 4));
    }

    TempDir dir;
    HeadlessOptions options;
    std::ostringstream out, err;
};

// Lines that start with each of these, in this order, with anything between.
testing::AssertionResult inOrder(const std::vector<std::string>& lines,
                                 const std::vector<std::string>& starts) {
    size_t next = 0;
    for (const std::string& l : lines)
        if (next < starts.size() && l.rfind(starts[next], 0) == 0) ++next;
    if (next == starts.size()) return testing::AssertionSuccess();
    std::string all;
    for (const std::string& l : lines) all += "\n  " + l;
    return testing::AssertionFailure() << "no line \"" << starts[next] << "...\" in order among:" << all;
}

TEST_F(AutoplayRunTest, CompletesLevelOneWithinItsTime) {
    ASSERT_EQ(run(), 0) << out.str() << err.str();
    const std::vector<std::string> lines = botLines();
    EXPECT_TRUE(inOrder(lines, {"playing, 1 portal opening, 200 s on the clock", "portal 1 reached at ",
                                "wave 1 cleared at ", "complete at ", "completed in "}));
    ASSERT_GE(lines.size(), 2u);
    const double completeAt = secondsIn(lines[lines.size() - 2]);
    EXPECT_GT(completeAt, 5);
    EXPECT_LT(completeAt, 200);
    // Only the bot speaks: the clock's ticks are left out of an autoplay run.
    EXPECT_EQ(out.str().find("timeText"), std::string::npos);
    EXPECT_EQ(err.str(), "");
}

TEST_F(AutoplayRunTest, WalksRoundAWallBetweenTheSpawnAndThePortal) {
    // Level 1 with one wall, 24 m long and 6 m high, across the straight line from the wolf's spawn
    // (-80, -60) to the portal (-40, -40).
    const float yaw = std::atan2(40.0f, 20.0f) * 180 / 3.14159265f;
    levelOneWith({wall("level1TestWall", {-50, -45}, yaw, 24)});
    // Where the wolf is, four times a second.
    std::string probes;
    for (int i = 1; i <= 80; ++i)
        probes += "{\"at\": " + std::to_string(i * 0.25) + ", \"do\": \"probe\", \"obj\": \"wolf\"}\n";
    script(probes);
    options.tracePath = (dir.path() / "trace.jsonl").string();

    ASSERT_EQ(run(), 0) << out.str() << err.str();
    const std::vector<std::string> lines = botLines();
    ASSERT_TRUE(inOrder(
        lines, {"playing, 1 portal opening, 200 s on the clock, 1 obstacle and ", "portal 1 reached at "}));
    for (const std::string& l : lines) EXPECT_EQ(l.find("stuck"), std::string::npos) << l;
    // Straight on would be 45 m; round an end about 54 m, 11 s at 5 m/s with the turns.
    for (const std::string& l : lines)
        if (l.rfind("portal 1 reached at ", 0) == 0) {
            EXPECT_LT(secondsIn(l), 15) << l;
        }

    // The wolf never stood in the wall nor brushed it (its capsule is 0.5 m round).
    const float c = std::cos(yaw * 3.14159265f / 180), s = std::sin(yaw * 3.14159265f / 180);
    int probed = 0;
    std::ifstream trace(options.tracePath);
    for (std::string l; std::getline(trace, l);) {
        const json e = json::parse(l);
        if (e["ev"] != "probe") continue;
        ++probed;
        const float dx = e["pos"][0].get<float>() + 50, dz = e["pos"][2].get<float>() + 45;
        // In the wall's own axes: x along it, z through it.
        const float along = dx * c - dz * s, through = dx * s + dz * c;
        EXPECT_FALSE(std::fabs(along) < 12.5f && std::fabs(through) < 1.0f)
            << "the wolf at (" << e["pos"][0] << ", " << e["pos"][2] << ") at " << e["t"] << " s";
    }
    EXPECT_GT(probed, 20);
}

TEST_F(AutoplayRunTest, SqueezesThroughANarrowGapWhenThereIsNoOtherWay) {
    // A wall along x = -60 across the whole ground, between the spawn and the portal, with a gap of
    // 1.8 m at z = -50: twice the wolf's width, less than it keeps from walls on an open street.
    levelOneWith({wall("level1WallSouth", {-60, -80.45f}, 90, 59.1f),
                  wall("level1WallNorth", {-60, 30.45f}, 90, 159.1f)});
    ASSERT_EQ(run(), 0) << out.str() << err.str();
    const std::vector<std::string> lines = botLines();
    EXPECT_TRUE(inOrder(lines, {"playing, ", "portal 1 reached at ", "complete at "}));
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("no walk found"), std::string::npos) << l;
        if (l.rfind("portal 1 reached at ", 0) == 0) {
            EXPECT_LT(secondsIn(l), 15) << l;
        }
    }
}

TEST_F(AutoplayRunTest, FightsAmongTallBuildingsFromBetterAngles) {
    // Level 4 laid out afresh in a city of 12 m blocks and 8 m streets, the blocks 6 to 30 m tall and
    // some of the drones spawning inside them: from the portals' corners many drones sit behind a
    // wall or steep above.
    auto point = [](const std::string& name, json position, json components = json::array()) {
        return json{{"name", name}, {"position", position}, {"components", components}};
    };
    auto objective = [&point](const std::string& name, json position, const std::string& kind, bool active) {
        json o =
            point(name, position,
                  {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {6, 4, 6}}, {"center", {0, 1, 0}}},
                   {{"type", "ParkPoint"}, {"parkPointLevel", kind}}});
        o["active"] = active;
        return o;
    };
    json spawns = {{"name", "level4EnemiesSpwanPoints"}, {"children", json::array()}};
    const double spawnAt[][3] = {{1.81, 8, -33.24}, {5.66, 6, -45.66}, {-8.69, 4, -42.33},
                                 {44.95, 5, 4.95},  {42.07, 8, -7.73}, {31.31, 6, 2.33}};
    for (size_t i = 0; i < std::size(spawnAt); ++i)
        spawns["children"].push_back(
            point("spwanPoint" + std::to_string(i + 1), {spawnAt[i][0], spawnAt[i][1], spawnAt[i][2]}));
    json city = {{"name", "testCity"}, {"children", json::array()}};
    const int heights[] = {6, 10, 14, 20, 30};
    for (int i = -6; i < 6; ++i)
        for (int j = -6; j < 6; ++j) {
            const int h = heights[(i * 7 + j * 3 + 100) % 5];
            city["children"].push_back(
                {{"name", "testBlock" + std::to_string(i) + "_" + std::to_string(j)},
                 {"tag", "Buildings"},
                 {"position", {10 + 20 * i, 0, 10 + 20 * j}},
                 {"components",
                  {{{"type", "BoxCollider"}, {"size", {12, h, 12}}, {"center", {0, h / 2.0, 0}}}}}});
        }
    const json level = {
        {"name", "Level4"},
        {"active", false},
        {"children",
         {point("level4WolfSpwanPoint", {0, 0, -90}), spawns,
          objective("level4EnmiesOpenPortal1", {0, 0, -40}, "level4EnemySpwanPoint1", true),
          objective("level4EnmiesOpenPortal2", {40, 0, 0}, "level4EnemySpwanPoint2", false),
          objective("level4CompleteSpwaner", {80, 0, -40}, "level4CompletePoint", false), city}}};
    std::ofstream(copyAssets() / "scenes/levels/Level4.json") << level.dump(2);
    storeLevel(3);

    ASSERT_EQ(run(), 0) << out.str() << err.str();
    const std::vector<std::string> lines = botLines(4);
    EXPECT_TRUE(inOrder(
        lines, {"playing, 2 portal openings, 450 s on the clock, 144 obstacles", "portal 1 reached",
                "wave 1 cleared", "portal 2 reached", "wave 2 cleared", "complete at ", "completed in "}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().find(", 0 walks for a better angle"), std::string::npos) << lines.back();
}

TEST_F(AutoplayRunTest, WatchesTheVideoToReviveAndCarriesOn) {
    options.ads = "fill";
    script("{\"at\": 4.0, \"do\": \"damage\", \"obj\": \"player\", \"amount\": 1000}\n");
    ASSERT_EQ(run(), 0) << out.str() << err.str();
    EXPECT_TRUE(inOrder(botLines(), {"the wolf went down at 4.0 s: watching the video to revive",
                                     "portal 1 reached", "complete at ", "completed in "}));
    EXPECT_NE(out.str().find("(limit 200 s, 1 revive, "), std::string::npos) << out.str();
}

TEST_F(AutoplayRunTest, ADeathWithoutAVideoFailsTheLevel) {
    options.ads = "no-fill";
    script("{\"at\": 4.0, \"do\": \"damage\", \"obj\": \"player\", \"amount\": 1000}\n");
    EXPECT_EQ(run(), kNotCompleted) << out.str() << err.str();
    const std::vector<std::string> lines = botLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("failed at ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find("mission failed"), std::string::npos) << lines.back();
    // The failed panel comes 2 seconds after the death.
    EXPECT_NEAR(secondsIn(lines.back().substr(0, lines.back().find(':'))), 6.0, 0.1);
}

TEST_F(AutoplayRunTest, ARunStoppedEarlyIsNotCompleted) {
    options.seconds = 5;
    EXPECT_EQ(run(), kNotCompleted) << out.str() << err.str();
    const std::vector<std::string> lines = botLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "not completed: the run stopped at 5.0 s");
}

TEST_F(AutoplayRunTest, ASceneWithoutALevelIsRefused) {
    options.scene = "MainMenu";
    EXPECT_EQ(run(), kNotCompleted);
    EXPECT_EQ(out.str(), "autoplay: scene \"MainMenu\" has no level to play (start with --scene Gameplay)\n");
}

}  // namespace
}  // namespace qb::test
