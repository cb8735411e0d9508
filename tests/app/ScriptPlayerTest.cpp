/*
 * Checks scripts from their text to their effect in a running engine. The first tests only parse,
 * and look at the error message or at the resulting commands. The ScriptRun tests play a script on
 * the tiny scene: start() must come first, as it builds the engine and attaches the player, then
 * run() advances frames and clockTexts() reads back from the trace what happened. Their scripts
 * are built from show() lines, each of which sets a text on the clock, so the order and the frame
 * of every command can be compared as (frame, text) pairs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../platform/engine/TempDir.h"
#include "HeadlessProbe.h"
#include "app/AllTypes.h"
#include "app/headless/ScriptPlayer.h"
#include "platform/engine/Engine.h"

namespace qb::test {
namespace {

// `problem` is a fragment that may stand anywhere in the message, so an entry can stop before a
// detail such as the column or the rest of a list of known names.
struct BadLine {
    const char* line;
    const char* problem;
};

// Each bad line follows a good line and a blank one, so it is line 3 of the script.
const BadLine kBadLines[] = {
    {R"({"at": 1, "do": "quit")", "not valid JSON (column"},
    // Numbers too large for a double, wherever they stand.
    {R"({"at": 1e400, "do": "quit"})", "not valid JSON (number overflow parsing '1e400')"},
    {R"({"at": 1, "do": "axis", "name": "Vertical", "value": -1e999})", "not valid JSON (number overflow"},
    {R"({"at": 1, "do": "call", "target": "HeadlessProbe", "op": "show", "args": [[1e400]]})",
     "not valid JSON (number overflow"},
    {R"({"at": 1, "do": "quit", "x": {"y": 1E+400}})", "not valid JSON (number overflow"},
    {R"([1, 2])", "expected a JSON object, one command a line"},
    {R"({"at": 1})", "missing \"do\" (the command)"},
    {R"({"at": 1, "do": 5})", "\"do\" must be a string"},
    {R"({"at": 1, "do": "fly", "obj": "helicopter"})",
     "unknown command \"fly\" (known: call, prefs, axis, place,"},
    {R"({"do": "quit"})", "missing \"at\" (seconds) or \"frame\""},
    {R"({"at": 1, "frame": 2, "do": "quit"})", "give \"at\" or \"frame\", not both"},
    {R"({"at": -0.5, "do": "quit"})", "\"at\" must be a number of seconds, 0 or more"},
    {R"({"at": "1", "do": "quit"})", "\"at\" must be a number of seconds, 0 or more"},
    {R"({"frame": 1.5, "do": "quit"})", "\"frame\" must be a whole frame number, 0 or more"},
    {R"({"frame": -3, "do": "quit"})", "\"frame\" must be a whole frame number, 0 or more"},
    {R"({"at": 1, "do": "quit", "now": true})", "unknown key \"now\" for \"quit\""},
    {R"({"at": 1, "do": "call", "op": "show"})", "\"call\" needs \"target\""},
    {R"({"at": 1, "do": "call", "target": "HeadlessProbe"})", "\"call\" needs \"op\""},
    {R"({"at": 1, "do": "call", "target": "HeadlessProbe", "op": 3})", "\"op\" must be a string"},
    {R"({"at": 1, "do": "call", "target": 7, "op": "show"})", "\"target\" must be a string"},
    {R"({"at": 1, "do": "call", "target": "", "op": "show"})",
     "\"target\" must be a component type or \"@path#Type\""},
    {R"({"at": 1, "do": "call", "target": "@#HeadlessProbe", "op": "show"})",
     "\"target\" must be a component type or \"@path#Type\""},
    {R"({"at": 1, "do": "call", "target": "HeadlessProbe", "op": "show", "args": "x"})",
     "\"args\" must be an array"},
    {R"({"at": 1, "do": "call", "target": "HeadlessProbe", "op": "show", "args": [1, {"a": 1}]})",
     "argument 2 must be a number, true/false, a string or null"},
    {R"({"at": 1, "do": "prefs", "key": "unlocklevel"})", "\"prefs\" needs \"value\""},
    {R"({"at": 1, "do": "prefs", "key": "unlocklevel", "value": 1.5})", "\"value\" must be an integer"},
    {R"({"at": 1, "do": "prefs", "key": "unlocklevel", "value": 3000000000})",
     "\"value\" must be an integer"},
    {R"({"at": 1, "do": "prefs", "key": "", "value": 1})", "\"key\" must not be empty"},
    {R"({"at": 1, "do": "axis", "name": "Vertical", "value": "1"})", "\"value\" must be a number"},
    {R"({"at": 1, "do": "axis", "name": "Vertical", "value": 1, "vaule": 2})",
     "unknown key \"vaule\" for \"axis\""},
    {R"({"at": 1, "do": "place", "obj": "wolf"})", "\"place\" needs \"at_obj\""},
    {R"({"at": 1, "do": "ad"})", "\"ad\" needs \"action\""},
    {R"({"at": 1, "do": "ad", "action": "watch"})", "\"action\" must be \"close\""},
    {R"({"at": 1, "do": "key", "name": "escape"})", "\"key\" needs \"action\""},
    {R"({"at": 1, "do": "key", "name": "", "action": "up"})", "\"name\" must name a key"},
    {R"({"at": 1, "do": "key", "name": "escape", "action": "tap"})", "\"action\" must be \"down\" or \"up\""},
    {R"({"at": 1, "do": "focus"})", "\"focus\" needs \"value\""},
    {R"({"at": 1, "do": "focus", "value": 0})", "\"value\" must be true or false"},
    {R"({"at": 1, "do": "focus", "value": "false"})", "\"value\" must be true or false"},
    {R"({"at": 1, "do": "pad", "name": "leftstick x", "action": "down"})",
     "\"name\" must name a pad button or trigger (a, b, x, y, back, guide, start,"},
    {R"({"at": 1, "do": "pad", "name": "a", "action": "press"})", "\"action\" must be \"down\" or \"up\""},
};

TEST(ScriptPlayerTest, BadLineNamesItsLineAndProblem) {
    for (const BadLine& c : kBadLines) {
        SCOPED_TRACE(c.line);
        const std::string text = std::string(R"({"at": 0, "do": "quit"})") + "\n\n" + c.line + "\n";
        try {
            ScriptPlayer::fromText(text, "script.jsonl");
            // Not fatal, so one line wrongly accepted does not keep the rest of the table from
            // being tried.
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            const std::string what = e.what();
            // rfind from position 0 can match only at the very start, so this asks whether the
            // message begins with the script's name and line.
            EXPECT_EQ(what.rfind("script.jsonl:3: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

// The lines are: 1 a bare CR LF, 2 spaces, 3 the quit command with CR LF, 4 a tab, 5 the axis
// command without a line end. Two commands remain, and `where` keeps their places in the file, 3
// and 5, not their places among the commands.
TEST(ScriptPlayerTest, TakesBlankLinesAndWindowsLineEnds) {
    ScriptPlayer p = ScriptPlayer::fromText(
        "\r\n  \n{\"at\": 1, \"do\": \"quit\"}\r\n\t\n{\"frame\": 3, \"do\": \"axis\", \"name\": \"V\", "
        "\"value\": 1}",
        "s.jsonl");
    ASSERT_EQ(p.commands().size(), 2u);
    EXPECT_EQ(p.commands()[0].where, "s.jsonl:3");
    EXPECT_EQ(p.commands()[1].where, "s.jsonl:5");
    EXPECT_TRUE(p.commands()[1].byFrame);
}

TEST(ScriptPlayerTest, UnreadableFileIsNamed) {
    TempDir dir;
    // The second path is the folder itself. On Linux a folder can be opened for reading and fails
    // only when read, so checking the open alone would not be enough to report it.
    for (const std::filesystem::path& p : {dir.path() / "missing.jsonl", dir.path()}) {
        try {
            ScriptPlayer::fromFile(p);
            ADD_FAILURE() << p << " accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), p.string() + ": cannot be read");
        }
    }
}

// A headless engine on the tiny test scene, with the script attached to the input step.
class ScriptRun : public testing::Test {
protected:
    // The component types are registered before the scene is loaded, and the player exists before
    // the hook that uses it is set. A script that does not parse throws ScriptError here, before
    // any frame runs.
    void start(const std::string& script, float dt = 1.0f / 60.0f) {
        registerAllTypes();
        registerHeadlessProbe();
        EngineOptions o;
        o.assetsDir = std::filesystem::path(QB_TEST_DIR) / "data/headless";
        o.dataDir = dir_.path();
        // clockTexts() depends on this: it reads the trace from memory, not from a file.
        o.traceToMemory = true;
        o.quietLog = true;
        engine_ = std::make_unique<Engine>(o);
        engine_->scenes().loadNow("Tiny");
        player_ = std::make_unique<ScriptPlayer>(ScriptPlayer::fromText(script, "script.jsonl"));
        // The hook looks up player_ and engine_ through the fixture at each call, so both must be
        // there whenever a frame runs.
        engine_->onInput = [this] { player_->runDue(*engine_); };
        dt_ = dt;
    }
    // Continues from the frame reached before, so a test can call it twice and look at the player
    // in between.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine_->frame(dt_);
    }
    // (frame, value) of every text set on the clock.
    std::vector<std::pair<int, std::string>> clockTexts() const {
        std::vector<std::pair<int, std::string>> out;
        std::istringstream lines(engine_->trace().memory());
        for (std::string line; std::getline(lines, line);) {
            auto j = nlohmann::json::parse(line);
            // Events of other kinds and texts on other objects are skipped. `j` is not const, so a
            // key that a line lacks reads as null, which equals neither string, instead of being
            // an error.
            if (j["ev"] == "text" && j["obj"] == "clockText") out.emplace_back(j["f"], j["value"]);
        }
        return out;
    }

    // Members are destroyed in reverse order: the player, then the engine, and the folder last, so
    // the engine's data folder is still there while the engine shuts down.
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ScriptPlayer> player_;
    float dt_ = 0;
};

// `when` is a raw piece of JSON, such as "at": 0.1 with its quotes, and `text` goes in unescaped,
// so it must hold no quote or backslash. The line end is included, so that results can simply be
// joined into a script.
std::string show(const char* when, const char* text) {
    return std::string("{") + when +
           R"(, "do": "call", "target": "HeadlessProbe", "op": "show", "args": [")" + text + "\"]}\n";
}

// At 60 frames a second 0.05 s is frame 3 and 0.1 s is frame 6. So "a" runs before "b" though it
// stands later in the file, while "b", "c" and "d" all fall due in frame 6 and keep their file
// order, even with "c" given by frame and the others by time.
TEST_F(ScriptRun, DueCommandsRunInFileOrderWhateverTheirTimeOrFrame) {
    start(show(R"("at": 0.1)", "b") + show(R"("frame": 6)", "c") + show(R"("at": 0.05)", "a") +
          show(R"("frame": 0)", "first") + show(R"("at": 0.1)", "d"));
    // Stops one frame short of frame 6, where three commands still wait, so the player must not
    // call itself finished yet.
    run(5);
    EXPECT_FALSE(player_->finished());
    run(5);
    using Texts = std::vector<std::pair<int, std::string>>;
    // "first" asks for frame 0 but shows in frame 1, the first frame run after the script was
    // attached: a command whose frame has passed is run late, not dropped.
    EXPECT_EQ(clockTexts(), (Texts{{1, "first"}, {3, "a"}, {6, "b"}, {6, "c"}, {6, "d"}}));
    EXPECT_TRUE(player_->finished());
}

TEST_F(ScriptRun, CommandOnAFrameBoundaryRunsThereDespiteRounding) {
    // Three frames of 0.7f sum to a little under 2.1 seconds.
    start(show(R"("at": 2.1)", "due"), 0.7f);
    // One frame more than needed: a player that compared the times exactly would run the command
    // in frame 4, and the result would show that frame instead of an empty list.
    run(4);
    using Texts = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(clockTexts(), (Texts{{3, "due"}}));
}

}  // namespace
}  // namespace qb::test
