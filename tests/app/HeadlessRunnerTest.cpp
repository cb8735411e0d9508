/*
 * Runs the headless runner inside the test process and judges it by what it leaves behind: the
 * exit code, the error text, the last trace line and the player log. Each test adjusts the
 * fixture's options, often writes a script, and then calls run(), which empties both output
 * streams first. Scripts act on the scene mostly through HeadlessProbe, so its operation names and
 * their order matter here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "HeadlessRunFixture.h"

namespace qb::test {
namespace {

// Public: the table of failure cases sets the fixture up through a reference.
class HeadlessRunnerTest : public HeadlessRunFixture {
public:
    // The trace holds one JSON object per line, and a run that finishes normally ends with its
    // "end" event.
    nlohmann::json lastEvent() const {
        std::ifstream in(options.tracePath);
        std::string line, last;
        while (std::getline(in, line)) last = line;
        // With no trace file or an empty one, last is empty and parse throws, which fails the
        // test.
        return nlohmann::json::parse(last);
    }
};

// Builds one script line. Both when and args are raw JSON: when is a whole key and value, args a
// whole array. The pair "frame": 6 with the operation fail gives {"frame": 6, "do": "call",
// "target": "HeadlessProbe", "op": "fail", "args": []}.
std::string call(const char* when, const char* op, const char* args = "[]") {
    return std::string("{") + when + R"(, "do": "call", "target": "HeadlessProbe", "op": ")" + op +
           "\", \"args\": " + args + "}\n";
}

// The exit code tells the kinds of failure apart: 2 for options and scripts, 3 for a scene file
// that does not load, at the start or in mid-run, and 1 for an exception from game code or a trace
// that cannot be written.
TEST_F(HeadlessRunnerTest, FailuresGiveOneLineAndTheirExitCode) {
    struct Case {
        const char* name;
        std::function<void(HeadlessRunnerTest&)> setUp;
        int exitCode;
        std::string message;
    };
    const std::string assets = QB_TEST_DIR "/data/headless";
    const Case cases[] = {
        {"bad option", [](auto& t) { t.options.dt = 0; }, 2, "quillborn: --dt must be a positive number"},
        {"no scenes folder", [](auto& t) { t.options.assetsDir = t.dir.path(); }, 2,
         "quillborn: --assets: " + dir.path().string() + " holds no scenes/ folder"},
        {"no such scene", [](auto& t) { t.options.scene = "Nope"; }, 2,
         "quillborn: --scene: no scene \"Nope\" in " + assets + "/scenes"},
        {"bad script", [](auto& t) { t.script("{\"at\": 0, \"do\": \"quit\"}\n{\"at\": 1}\n"); }, 2,
         "quillborn: script.jsonl:2: missing \"do\""},
        {"script gone", [](auto& t) { t.options.scriptPath = t.dir.path() / "gone.jsonl"; }, 2,
         "quillborn: " + (dir.path() / "gone.jsonl").string() + ": cannot be read"},
        {"bad scene file", [](auto& t) { t.options.scene = "Broken"; }, 3,
         "quillborn: " + assets +
             "/scenes/Broken.json: object \"clockText\", field \"type\": unknown component type"},
        {"bad scene file mid-run", [](auto& t) { t.script(call("\"at\": 0.1", "load", "[\"Broken\"]")); }, 3,
         "Broken.json: object \"clockText\", field \"type\": unknown component type"},
        {"game code throws", [](auto& t) { t.script(call("\"frame\": 6", "fail")); }, 1,
         "quillborn: frame 6: the probe failed on purpose"},
        {"trace not writable",
         [](auto& t) { t.options.tracePath = t.dir.path().string() + "/no/such/dir/t.jsonl"; }, 1,
         "quillborn: cannot write the trace file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRunnerTest& t = *this;
        // Each case changes the shared options, so they are put back afterwards and every case
        // starts from the fixture's defaults.
        HeadlessOptions saved = options;
        err.str("");
        c.setUp(t);
        EXPECT_EQ(run(), c.exitCode);
        const std::string e = err.str();
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
        // Exactly one newline means one finished line, with no second report of the same failure.
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
        options = saved;
    }
}

// A run ends on the first frame whose time reaches the limit. With frames of 0.25 s and a limit of
// 1.1 s, four frames make 1.0 s and fall short, so the fifth, at 1.25 s, is the last. A limit of 0
// runs no frame at all.
TEST_F(HeadlessRunnerTest, StopsAfterSecondsOnTheFrameThatReachesThem) {
    struct Case {
        float dt;
        double seconds;
        int frames;
    };
    // 0.7f rounds down: three frames fall just short of 2.1 s and must still be the last.
    const Case cases[] = {{1.0f / 60, 1, 60}, {0.7f, 2.1, 3}, {0.25f, 1.1, 5}, {1.0f / 60, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames");
        options.dt = c.dt;
        options.seconds = c.seconds;
        ASSERT_EQ(run(), 0) << err.str();
        nlohmann::json end = lastEvent();
        EXPECT_EQ(end["ev"], "end");
        EXPECT_EQ(end["f"], c.frames);
    }
}

TEST_F(HeadlessRunnerTest, ScriptQuitAndGameQuitEndTheRunThatFrame) {
    // Two ways to the same end: the script's own quit action, and a probe operation that calls
    // quit() on the engine as game code would.
    for (const std::string& s :
         {std::string("{\"frame\": 7, \"do\": \"quit\"}\n"), call("\"frame\": 7", "quitGame")}) {
        SCOPED_TRACE(s);
        // With the time limit cleared, the quit has to be what ends the run.
        options.seconds.reset();
        script(s);
        ASSERT_EQ(run(), 0) << err.str();
        nlohmann::json end = lastEvent();
        EXPECT_EQ(end["ev"], "end");
        EXPECT_EQ(end["f"], 7);
    }
}

TEST_F(HeadlessRunnerTest, PlayerLogShowsWhatMattersToThePlayer) {
    script(call("\"at\": 0.5", "show", "[\"hello\"]") +
           // The sleeper's text is a plain label: not news to the player.
           R"({"at": 0.5, "do": "call", "target": "@sleeper#HeadlessProbe", "op": "show", "args": ["label"]})"
           "\n" +
           R"({"at": 0.5, "do": "prefs", "key": "unlocklevel", "value": 2})"
           "\n" +
           call("\"at\": 0.75", "design", "[\"Gameplay Level41Screen\"]") +
           call("\"at\": 0.75", "say", "[\"note\"]") + call("\"at\": 12.345", "nope"));
    // Must lie beyond the last action at 12.345 s; the fixture's one second would end the run
    // before it.
    options.seconds = 13;
    // The player log needs no trace file.
    options.tracePath.clear();
    // The unknown operation in the script's last line is logged as an error but does not stop the
    // run or change its exit code.
    ASSERT_EQ(run(), 0) << err.str();
    // Comparing the whole output also proves what is left out: the sleeper's label and the changed
    // preference. The bad call is the sixth script line, hence script.jsonl:6, and its time prints
    // as 12.35 s, which is 741 frames of 1/60 s.
    EXPECT_EQ(out.str(),
              "[   0.00s] scene Tiny\n"
              "[   0.50s] text clockText \"hello\"\n"
              "[   0.75s] design Gameplay Level41Screen\n"
              "[   0.75s] log note\n"
              "[  12.35s] error script.jsonl:6: call: operation \"nope\" does not exist on HeadlessProbe; it "
              "has: show(string), add(integer), mix(integer, number, bool, string), where(object reference), "
              "showAxis(string), countdown(integer), design(string), say(string), quitGame(), load(string), "
              "fail(), startAds(), showVideo(integer)\n");
}

TEST_F(HeadlessRunnerTest, StartUpProblemsReachThePlayerLog) {
    // A damaged settings file is kept aside while the engine starts, before any frame.
    dir.write("data/settings.sqlite", "this is not a database, not even close to one........");
    // No frame runs, so the logged line can only come from starting up.
    options.seconds = 0;
    ASSERT_EQ(run(), 0) << err.str();
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(out.str().rfind("[   0.00s] log stored settings: ", 0), 0u) << out.str();
}

}  // namespace
}  // namespace qb::test
