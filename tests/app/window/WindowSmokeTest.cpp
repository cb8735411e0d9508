// Runs the game in a window for a few frames on SDL's offscreen video driver (no X server: DISPLAY
// is taken out of the game's environment) and checks the screenshot it takes.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <memory>
#include <string>

#include "../../platform/engine/TempDir.h"
#include "GameProcess.h"

namespace qb::test {
namespace {

struct Pixels {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    const unsigned char* at(int x, int y) const {
        return data.get() + (static_cast<size_t>(y) * width + x) * 3;
    }
};

TEST(WindowSmoke, PlaysATinySceneAndSavesWhatItShows) {
    TempDir dir;
    const std::filesystem::path shot = dir.path() / "shot.png";
    const GameRun run = runGame({"--assets", QB_TEST_DIR "/app/window/assets", "--scene", "Tiny",
                                 "--data-dir", (dir.path() / "data").string(), "--screenshot", shot.string(),
                                 "--screenshot-at", "0.3", "--seconds", "20"},
                                dir.path() / "log.txt");
    if (run.output.find("no display") != std::string::npos)
        GTEST_SKIP() << "SDL's offscreen video driver does not open a window on this machine: " << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(std::filesystem::exists(shot)) << run.output;

    Pixels img;
    int channels = 0;
    img.data.reset(stbi_load(shot.c_str(), &img.width, &img.height, &channels, 3));
    ASSERT_TRUE(img.data) << stbi_failure_reason();
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);

    // Sky over ground, the right way up: blue above, the green plane below.
    const unsigned char* sky = img.at(640, 100);
    const unsigned char* ground = img.at(640, 650);
    EXPECT_GT(sky[2], sky[0]) << "top of the picture is not sky-blue";
    EXPECT_GT(ground[1], ground[0]) << "bottom of the picture is not the green ground";
    EXPECT_GT(ground[1], ground[2]) << "bottom of the picture is not the green ground";
    // The clock's white text at the top centre, over the sky.
    int bright = 0;
    for (int y = 16; y < 76; ++y)
        for (int x = 530; x < 750; ++x) {
            const unsigned char* p = img.at(x, y);
            bright += p[0] > 240 && p[1] > 240 && p[2] > 240;
        }
    EXPECT_GT(bright, 50) << "no white clock text at the top";
    // The lamp is emissive: its magenta shows unlit, at full strength.
    bool magenta = false;
    for (int y = 380; y < 480 && !magenta; ++y)
        for (int x = 480; x < 600 && !magenta; ++x) {
            const unsigned char* p = img.at(x, y);
            magenta = p[0] > 240 && p[1] < 80 && p[2] > 210;
        }
    EXPECT_TRUE(magenta) << "the emissive lamp is missing or lit";
}

// The bot plays in the window as it does headless: its story on the output, and a level it had no
// time to finish ends the run as not completed.
TEST(WindowSmoke, TheBotPlaysInTheWindow) {
    TempDir dir;
    const GameRun run = runGame({"--scene", "Gameplay", "--data-dir", (dir.path() / "data").string(),
                                 "--autoplay", "--dt", "0.05", "--seconds", "12"},
                                dir.path() / "log.txt");
    if (run.output.find("no display") != std::string::npos)
        GTEST_SKIP() << "SDL's offscreen video driver does not open a window on this machine: " << run.output;
    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_NE(run.output.find("autoplay: level 1: playing"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("autoplay: level 1: portal 1 reached at"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("autoplay: level 1: not completed"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace qb::test
