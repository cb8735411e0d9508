// A window session recorded at a fixed frame time replays headless to the same trace: the window is
// driven by a script under Xvfb (its keys go in as the window's own key events, so they act through
// the bindings and the recorder hears them as a player's), and the recording is played headless.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/engine/TempDir.h"

extern char** environ;

namespace qb::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

fs::path onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0)
            return fs::path(dir) / program;
    return {};
}

// The program with those words, its output to `log`; the exit code.
int spawn(std::vector<std::string> words, const fs::path& log) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        bool drop = false;
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=",
                                 "LP_NUM_THREADS=", "ASAN_OPTIONS="})
            drop = drop || var.rfind(name, 0) == 0;
        if (!drop) env.push_back(var);
    }
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("LP_NUM_THREADS=2");
    // Mesa's driver keeps a few allocations to the end that no suppression can name.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + (asan && *asan ? ":" : "") +
                  "detect_leaks=0");
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    int code = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    return code;
}

std::string readText(const fs::path& p) {
    std::ostringstream s;
    s << std::ifstream(p).rdbuf();
    return s.str();
}

// The trace's events, but the texts the window front fills from its bindings itself: the controls
// help and the settings panel's rebinding row.
std::vector<json> gameEvents(const fs::path& trace) {
    std::vector<json> events;
    std::istringstream lines(readText(trace));
    for (std::string line; std::getline(lines, line);) {
        json e = json::parse(line);
        if (e["ev"] == "text") {
            const std::string obj = e["obj"];
            if (obj.rfind("controlsHelp", 0) == 0 || obj == "controlText" || obj == "keyText" ||
                obj == "padText")
                continue;
        }
        events.push_back(std::move(e));
    }
    return events;
}

TEST(Replay, AWindowSessionRecordedAtAFixedFrameTimeReplaysHeadlessToTheSameTrace) {
    const fs::path xvfb = onPath("xvfb-run");
    if (xvfb.empty())
        GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb xauth): no window to record";
    TempDir dir;
    // Pause with Escape, open the settings, raise the aim, close them and resume with Escape, walk,
    // jump, and pause from the pad's way too.
    dir.write("session.jsonl", R"({"at": 0.5, "do": "press", "obj": "objectiveOkButton"}
{"at": 1.0, "do": "key", "name": "escape", "action": "down"}
{"at": 1.1, "do": "key", "name": "escape", "action": "up"}
{"at": 1.3, "do": "press", "obj": "settingsButton"}
{"at": 1.4, "do": "press", "obj": "aimSensitivityRaise"}
{"at": 1.5, "do": "key", "name": "escape", "action": "down"}
{"at": 1.55, "do": "key", "name": "escape", "action": "up"}
{"at": 1.8, "do": "key", "name": "escape", "action": "down"}
{"at": 1.85, "do": "key", "name": "escape", "action": "up"}
{"at": 2.0, "do": "key", "name": "w", "action": "down"}
{"at": 2.6, "do": "key", "name": "w", "action": "up"}
{"at": 2.7, "do": "key", "name": "space", "action": "down"}
{"at": 2.8, "do": "key", "name": "space", "action": "up"}
{"at": 3.0, "do": "probe", "obj": "wolf"}
)");
    const std::vector<std::string> common = {"--scene", "Gameplay", "--dt",      "0.0166667",
                                             "--seed",  "7",        "--seconds", "3.5"};
    std::vector<std::string> window = {xvfb.string(), "-a", "-s", "-screen 0 1280x720x24", QB_QUILLBORN_EXE};
    window.insert(window.end(), common.begin(), common.end());
    const fs::path d = dir.path();
    for (const std::string& w :
         {std::string("--data-dir"), (d / "windowdata").string(), std::string("--script"),
          (d / "session.jsonl").string(), std::string("--record"), (d / "recorded.jsonl").string(),
          std::string("--trace"), (d / "window.jsonl").string()})
        window.push_back(w);
    ASSERT_EQ(spawn(window, dir.path() / "window.log"), 0) << readText(dir.path() / "window.log");

    std::vector<std::string> headless = {QB_QUILLBORN_EXE, "--headless"};
    headless.insert(headless.end(), common.begin(), common.end());
    for (const std::string& w :
         {std::string("--data-dir"), (d / "headlessdata").string(), std::string("--script"),
          (d / "recorded.jsonl").string(), std::string("--trace"), (d / "headless.jsonl").string()})
        headless.push_back(w);
    ASSERT_EQ(spawn(headless, dir.path() / "headless.log"), 0) << readText(dir.path() / "headless.log");

    // The recording heard the keys themselves (Escape only as the buttons it pressed) and what they
    // did through the bindings.
    const std::string recorded = readText(dir.path() / "recorded.jsonl");
    for (const char* line :
         {R"("do":"press","obj":"pauseButton")", R"("do":"press","obj":"settingsCloseButton")",
          R"("do":"press","obj":"pauseResumeButton")", R"("do":"key","name":"w","action":"down")",
          R"("do":"axis","name":"Vertical","value":1.0)", R"("do":"key","name":"Jump","action":"down")",
          R"("do":"press","obj":"aimSensitivityRaise")"})
        EXPECT_NE(recorded.find(line), std::string::npos) << line << " not in\n" << recorded;

    const std::vector<json> fromWindow = gameEvents(dir.path() / "window.jsonl");
    const std::vector<json> replayed = gameEvents(dir.path() / "headless.jsonl");
    ASSERT_GT(fromWindow.size(), 10u);
    for (size_t i = 0; i < std::min(fromWindow.size(), replayed.size()); ++i)
        ASSERT_EQ(fromWindow[i], replayed[i]) << "first difference at event " << i;
    EXPECT_EQ(fromWindow.size(), replayed.size());
}

}  // namespace
}  // namespace qb::test
