// Runs the game in a window for a few frames on SDL's offscreen video driver (no X server: DISPLAY
// is taken out of the game's environment) and checks the screenshot it takes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/engine/TempDir.h"

extern char** environ;

namespace qb::test {
namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

GameRun runGame(const std::vector<std::string>& args, const std::filesystem::path& log) {
    auto replaced = [](const std::string& var) {
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=",
                                 "LP_NUM_THREADS=", "ASAN_OPTIONS="})
            if (var.rfind(name, 0) == 0) return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.push_back(*e);
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("LP_NUM_THREADS=2");
    // Under AddressSanitizer: Mesa's driver keeps a few allocations to the end and is unloaded before
    // the leak report, which then cannot name it, so no suppression can single it out. Leaks go
    // unchecked in this run only; every other sanitizer check stays on.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + (asan && *asan ? ":" : "") +
                  "detect_leaks=0");
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{QB_QUILLBORN_EXE};
    words.insert(words.end(), args.begin(), args.end());
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    GameRun run;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    std::ostringstream text;
    text << std::ifstream(log).rdbuf();
    run.output = text.str();
    return run;
}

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

}  // namespace
}  // namespace qb::test
