// A window session recorded at a fixed frame time replays headless to the same trace: the window is
// driven by a script under Xvfb (its keys go in as the window's own key events, so they act through
// the bindings and the recorder hears them as a player's), and the recording is played headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/engine/TempDir.h"
#include "GameProcess.h"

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
    const GameRun windowRun = runProgram(window, dir.path() / "window.log", {});
    ASSERT_EQ(windowRun.exitCode, 0) << windowRun.output;

    std::vector<std::string> headless = {QB_QUILLBORN_EXE, "--headless"};
    headless.insert(headless.end(), common.begin(), common.end());
    for (const std::string& w :
         {std::string("--data-dir"), (d / "headlessdata").string(), std::string("--script"),
          (d / "recorded.jsonl").string(), std::string("--trace"), (d / "headless.jsonl").string()})
        headless.push_back(w);
    const GameRun headlessRun = runProgram(headless, dir.path() / "headless.log", {});
    ASSERT_EQ(headlessRun.exitCode, 0) << headlessRun.output;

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
