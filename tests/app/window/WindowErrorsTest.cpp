// How the game in a window fails: without a display it says so in one line and stops at once; a
// screenshot it was asked for and could not take or write fails the run; SDL's own chatter about
// the runtime folder stays out of the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "../../platform/engine/TempDir.h"
#include "GameProcess.h"

namespace qb::test {
namespace {

// Both cases write to the same picture path and data folder, so a file left behind by the first
// would also fail the second's check that no picture exists.
TEST(WindowErrors, WithoutADisplayItSaysSoInOneLineAndFails) {
    TempDir dir;
    struct Case {
        const char* what;
        std::vector<std::string> display;
    } cases[] = {
        {"no display at all", {}},
        {"a display that does not answer", {"DISPLAY=:97"}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path shot = dir.path() / "shot.png";
        const GameRun run = runGame({"--scene", "Gameplay", "--data-dir", (dir.path() / "data").string(),
                                     "--screenshot", shot.string()},
                                    dir.path() / "log.txt", c.display);
        EXPECT_NE(run.exitCode, 0) << c.what << ": " << run.output;
        // The count is of newline characters, so the message has to end in one: a line without it
        // counts 0, and a stray library warning beside it counts 2.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find("no display"), std::string::npos) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find("--headless"), std::string::npos) << c.what << ": " << run.output;
        EXPECT_FALSE(std::filesystem::exists(shot)) << c.what;
    }
}

TEST(WindowErrors, AScreenshotThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, so a plain file stands where the
    // first case needs a folder before the game starts.
    std::ofstream(dir.path() / "file") << "not a folder";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {"a folder that cannot be made",
         {"--screenshot", (dir.path() / "file" / "shot.png").string()},
         "cannot write"},
        {"a run that ends first",
         {"--screenshot", (dir.path() / "late.png").string(), "--screenshot-at", "5", "--seconds", "0.2"},
         "no screenshot taken"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--assets",   QB_TEST_DIR "/app/window/assets", "--scene", "Tiny",
                                      "--data-dir", (dir.path() / "data").string()};
        // The second case asks for the picture at 5 seconds in a run of 0.2, so the run is over
        // before the shot falls due.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const GameRun run = runGame(args, dir.path() / "log.txt");
        // The skip returns from the whole test, so the remaining case is not tried either.
        if (run.output.find("no display") != std::string::npos)
            GTEST_SKIP() << "SDL's offscreen video driver does not open a window on this machine: "
                         << run.output;
        // The code is exactly 1 here, while the test without a display accepts any code but zero.
        EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << ": " << run.output;
        EXPECT_EQ(run.output.find("XDG_RUNTIME_DIR"), std::string::npos) << c.what << ": " << run.output;
    }
}

}  // namespace
}  // namespace qb::test
