// A window session recorded at a fixed frame time replays headless to the same trace: the window is
// driven by a script under Xvfb (its keys and pad buttons go in as the window's own events, so they
// act through the bindings and the recorder hears them as a player's), and the recording is played
// headless, where the same bindings fill the same texts and take the same rebinding.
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

std::vector<json> events(const fs::path& trace) {
    std::vector<json> all;
    std::istringstream lines(readText(trace));
    for (std::string line; std::getline(lines, line);) all.push_back(json::parse(line));
    return all;
}

TEST(Replay, AWindowSessionRecordedAtAFixedFrameTimeReplaysHeadlessToTheSameTrace) {
    const fs::path xvfb = onPath("xvfb-run");
    if (xvfb.empty())
        GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb xauth): no window to record";
    TempDir dir;
    // Pause with Escape, open the settings, raise the aim, rebind the jump to G and to the pad's left
    // bumper, close them and resume with Escape, walk, jump by G and by the bumper, and find Space
    // does nothing now.
    std::string session = R"({"at": 0.5, "do": "press", "obj": "objectiveOkButton"}
{"at": 1.0, "do": "key", "name": "escape", "action": "down"}
{"at": 1.1, "do": "key", "name": "escape", "action": "up"}
{"at": 1.3, "do": "press", "obj": "settingsButton"}
{"at": 1.4, "do": "press", "obj": "aimSensitivityRaise"}
)";
    // The jump is the ninth control.
    for (int i = 0; i < 8; ++i)
        session += R"({"at": )" + std::to_string(1.42 + 0.02 * i) + R"(, "do": "press", "obj": "controlNext"}
)";
    // The first capture is given up with Escape, which leaves the settings open.
    session += R"({"at": 1.6, "do": "press", "obj": "keyCapture"}
{"at": 1.63, "do": "key", "name": "escape", "action": "down"}
{"at": 1.66, "do": "key", "name": "escape", "action": "up"}
{"at": 1.7, "do": "press", "obj": "keyCapture"}
{"at": 1.75, "do": "key", "name": "g", "action": "down"}
{"at": 1.8, "do": "key", "name": "g", "action": "up"}
{"at": 1.85, "do": "press", "obj": "padCapture"}
{"at": 1.9, "do": "pad", "name": "leftshoulder", "action": "down"}
{"at": 1.95, "do": "pad", "name": "leftshoulder", "action": "up"}
{"at": 2.0, "do": "key", "name": "escape", "action": "down"}
{"at": 2.05, "do": "key", "name": "escape", "action": "up"}
{"at": 2.15, "do": "key", "name": "escape", "action": "down"}
{"at": 2.2, "do": "key", "name": "escape", "action": "up"}
{"at": 2.3, "do": "key", "name": "w", "action": "down"}
{"at": 2.9, "do": "key", "name": "w", "action": "up"}
{"at": 3.0, "do": "key", "name": "g", "action": "down"}
{"at": 3.1, "do": "key", "name": "g", "action": "up"}
{"at": 3.3, "do": "probe", "obj": "wolf"}
{"at": 4.2, "do": "key", "name": "space", "action": "down"}
{"at": 4.25, "do": "key", "name": "space", "action": "up"}
{"at": 4.5, "do": "pad", "name": "leftshoulder", "action": "down"}
{"at": 4.55, "do": "pad", "name": "leftshoulder", "action": "up"}
{"at": 4.8, "do": "probe", "obj": "wolf"}
)";
    dir.write("session.jsonl", session);
    const std::vector<std::string> common = {"--scene", "Gameplay", "--dt",      "0.0166667",
                                             "--seed",  "7",        "--seconds", "5"};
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

    // The recording heard the keys themselves (Escape only as the buttons it pressed), what they did
    // through the bindings, and the key and pad button the rebinding took.
    const std::string recorded = readText(dir.path() / "recorded.jsonl");
    for (const char* line :
         {R"("do":"press","obj":"pauseButton")", R"("do":"press","obj":"settingsCloseButton")",
          R"("do":"press","obj":"pauseResumeButton")", R"("do":"key","name":"w","action":"down")",
          R"("do":"axis","name":"Vertical","value":1.0)", R"("do":"key","name":"Jump","action":"down")",
          R"("do":"press","obj":"aimSensitivityRaise")", R"("do":"press","obj":"keyCapture")",
          R"("do":"key","name":"g","action":"down")", R"("do":"pad","name":"leftshoulder","action":"down")",
          R"("do":"key","name":"escape","action":"down")", R"("do":"key","name":"space","action":"down")"})
        EXPECT_NE(recorded.find(line), std::string::npos) << line << " not in\n" << recorded;

    // Every event, the texts the bindings fill (the help, the rebinding row) and the stored settings
    // at the end among them.
    const std::vector<json> fromWindow = events(dir.path() / "window.jsonl");
    const std::vector<json> replayed = events(dir.path() / "headless.jsonl");
    ASSERT_GT(fromWindow.size(), 10u);
    for (size_t i = 0; i < std::min(fromWindow.size(), replayed.size()); ++i)
        ASSERT_EQ(fromWindow[i], replayed[i]) << "first difference at event " << i;
    EXPECT_EQ(fromWindow.size(), replayed.size());
    auto stored = [&](const char* key) { return replayed.back()["prefs"].value(key, -2); };
    EXPECT_EQ(stored("settings.key.jump"), 10);  // G
    EXPECT_EQ(stored("settings.pad.jump"), 9);   // the left bumper
    // G and the bumper jumped; Space, no longer the jump's, did not.
    int jumps = 0;
    for (const json& e : replayed)
        if (e["ev"] == "anim" && e.value("obj", "") == "wolf" && e.value("trigger", "") == "Jump") {
            ++jumps;
            EXPECT_TRUE(e["t"] < 4.2 || e["t"] > 4.45) << e;
        }
    EXPECT_EQ(jumps, 2);
}

}  // namespace
}  // namespace qb::test
