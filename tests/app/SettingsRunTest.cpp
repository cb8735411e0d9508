// The settings file of an --assets folder: a malformed file stops the run before any scene, a missing
// entry stops it when the scene that needs it starts; each in one line naming the file and the entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "HeadlessRunFixture.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

class SettingsRunTest : public HeadlessRunFixture {
public:
    // A copy of the game's assets whose settings file holds `settings`.
    void shippedAssetsWith(const std::string& settings) {
        const fs::path shipped = fs::path(QB_TEST_DIR) / "../assets";
        const fs::path assets = dir.path() / "assets";
        fs::create_directories(assets);
        for (const char* folder : {"scenes", "templates", "sounds"})
            fs::create_directory_symlink(fs::absolute(shipped / folder), assets / folder);
        dir.write("assets/settings.json", settings);
        options.assetsDir = assets;
    }
};

TEST_F(SettingsRunTest, BadSettingsStopTheRunInOneLineNamingFileAndEntry) {
    struct Case {
        const char* settings;
        const char* scene;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {R"({"mainMenuScene": 5})", "Splash", 1,
         "settings.json: entry \"mainMenuScene\" must be a non-empty text"},
        {R"({"mainMenuScene": "MainMenu",)", "Splash", 1, "settings.json: not valid JSON ("},
        {R"({"afterSplashScene": "SplashMovie"})", "LevelSelection", 1,
         "settings.json: no entry \"mainMenuScene\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        shippedAssetsWith(c.settings);
        options.scene = c.scene;
        EXPECT_EQ(run(), c.exitCode);
        const std::string e = err.str();
        EXPECT_NE(e.find((dir.path() / "assets" / c.message).string()), std::string::npos) << e;
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
        fs::remove_all(dir.path() / "assets");
    }
}

TEST_F(SettingsRunTest, TheAssetsFolderGivesTheSettings) {
    shippedAssetsWith(R"({"afterSplashScene": "LevelSelection", "mainMenuScene": "MainMenu",
                          "publisherName": "Other Studio"})");
    options.scene = "Splash";
    options.seconds = 4;
    script(R"({"at": 0.1, "do": "press", "obj": "initButton"})"
           "\n"
           R"({"at": 3.5, "do": "press", "obj": "moreAppsButton"})"
           "\n");
    ASSERT_EQ(run(), 0) << err.str();
    std::ifstream in(options.tracePath);
    const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(trace.find(R"("ev":"scene","name":"LevelSelection","phase":"start")"), std::string::npos);
    EXPECT_NE(trace.find(R"("ev":"url","value":"market://search?q=pub:Other+Studio")"), std::string::npos);
}

}  // namespace
}  // namespace qb::test
