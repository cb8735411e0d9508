/*
 * Checks the recorder by reading its output back: events go through a Recorder into a string
 * stream, ScriptPlayer parses the text, and the resulting commands are compared with what was put
 * in. Without a frame set, lines carry a time and small axis steps are thinned out. Once setFrame
 * has been called, lines carry the frame instead and axis values are kept exactly. The last test
 * covers a recorder that is given a path it cannot open.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/headless/ScriptPlayer.h"
#include "app/window/portable/Recorder.h"

namespace qb::test {
namespace {

// What the player did, as the window front hands it to the recorder.
struct Event {
    enum Kind { Axis, Press, Toggle, Hold, Pad } kind;
    double t;
    std::string name;
    // The reading for an Axis event; for Hold and Pad, nonzero means down and zero means up. Press
    // and Toggle ignore it.
    float value = 0;
};

// Feeds the events in the order given to a single recorder, so what it remembers of each axis
// carries over from one event to the next. setFrame is not called here, so the lines are timed in
// seconds.
std::string record(const std::vector<Event>& events) {
    std::ostringstream out;
    Recorder r(out);
    for (const Event& e : events) {
        if (e.kind == Event::Axis)
            r.axis(e.name, e.value, e.t);
        else if (e.kind == Event::Press)
            r.press(e.name, e.t);
        else if (e.kind == Event::Hold)
            r.hold(e.name, e.value != 0, e.t);
        else if (e.kind == Event::Pad)
            r.pad(e.name, e.value != 0, e.t);
        else
            r.toggle(e.name, e.t);
    }
    return out.str();
}

TEST(Recorder, SessionReadsBackAsAValidHeadlessScript) {
    const std::string text = record({
        {Event::Axis, 0.5, "Vertical", 1},
        {Event::Axis, 0.6, "Horizontal", 0.02f},  // inside the step: left out
        {Event::Axis, 1.0, "Horizontal", 0.3f},
        {Event::Axis, 1.1, "Horizontal", 0.33f},  // inside the step: left out
        {Event::Axis, 1.2, "Horizontal", 0.61f},
        {Event::Axis, 1.3, "Horizontal", 0.6f},  // inside the step: left out
        {Event::Axis, 1.5, "Horizontal", 0},     // back at rest: always written
        {Event::Press, 2.0004, "pauseButton"},   // rounded up, never before it happened
        {Event::Toggle, 2.5, "Canvas/settings/musicToggle"},
        {Event::Hold, 2.6, "Canvas/turret/fire", 1},
        {Event::Hold, 2.9, "Canvas/turret/fire", 0},
        {Event::Pad, 2.95, "leftshoulder", 1},  // taken by a rebinding
        {Event::Axis, 3.0, "Vertical", 0},
    });
    const ScriptPlayer script = ScriptPlayer::fromText(text, "recorded");
    // Thirteen events go in and ten lines come out, since three axis steps are too small. The
    // press at 2.0004 shows the rounding up to whole milliseconds: 2.001, where rounding to the
    // nearest would give 2.000 and replay it early.
    struct Expected {
        double at;
        const char* json;  // the line's body without "at"
    } expected[] = {
        {0.5, R"({"do":"axis","name":"Vertical","value":1.0})"},
        {1.0, R"({"do":"axis","name":"Horizontal","value":0.3})"},
        {1.2, R"({"do":"axis","name":"Horizontal","value":0.61})"},
        {1.5, R"({"do":"axis","name":"Horizontal","value":0.0})"},
        {2.001, R"({"do":"press","obj":"pauseButton"})"},
        {2.5, R"({"args":[],"do":"call","op":"toggle","target":"@Canvas/settings/musicToggle#Toggle"})"},
        {2.6, R"({"args":[],"do":"call","op":"hold","target":"@Canvas/turret/fire#Button"})"},
        {2.9, R"({"args":[],"do":"call","op":"release","target":"@Canvas/turret/fire#Button"})"},
        {2.95, R"({"do":"pad","name":"leftshoulder","action":"down"})"},
        {3.0, R"({"do":"axis","name":"Vertical","value":0.0})"},
    };
    // Has to be an ASSERT: with fewer commands than expected, the loop below would index past the
    // end.
    ASSERT_EQ(script.commands().size(), std::size(expected)) << text;
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ScriptPlayer::Command& c = script.commands()[i];
        EXPECT_FALSE(c.byFrame);
        EXPECT_NEAR(c.at, expected[i].at, 1e-9) << "line " << i + 1;
        // Works on a copy without its time, which is compared above with a tolerance, while the
        // rest must match exactly. The order of the keys does not matter to the JSON comparison.
        nlohmann::json body = c.body;
        body.erase("at");
        // The values are compared as doubles, so 0.3f has to be written as 0.3. Widened to a
        // double first, it would read 0.300000012 and differ.
        EXPECT_EQ(body, nlohmann::json::parse(expected[i].json)) << "line " << i + 1;
    }
}

TEST(Recorder, AxisLinesOnlyForRealChanges) {
    struct Case {
        const char* what;
        std::vector<float> values;  // one axis, in order
        std::vector<float> written;
    } cases[] = {
        {"a step of exactly the limit is left out", {0.05f}, {}},
        {"just over the limit is written", {0.051f}, {0.051f}},
        {"a slow drift is written each time it adds up", {0.03f, 0.06f, 0.09f, 0.12f}, {0.06f, 0.12f}},
        {"reaching an end is written however small the step", {0.97f, 1.0f}, {0.97f, 1.0f}},
        {"the other end too", {-0.97f, -1.0f}, {-0.97f, -1.0f}},
        {"holding an end writes nothing more", {1, 1, 1}, {1}},
        {"a jitter round rest that never left it writes nothing", {0.02f, 0, 0.01f, 0}, {}},
        {"coming back to rest from a written value", {0.5f, 0.52f, 0}, {0.5f, 0}},
    };
    // Steps are measured from the last value written, starting at 0, not from the last one heard.
    // In the slow drift, 0.03 is left out, 0.06 is written, 0.09 is only 0.03 further on and left
    // out, and 0.12 is 0.06 further on and written. Measured from the last one heard, each step
    // would be 0.03 and the drift would be lost.
    for (const Case& c : cases) {
        std::vector<Event> events;
        for (size_t i = 0; i < c.values.size(); ++i)
            events.push_back({Event::Axis, 0.1 * static_cast<double>(i + 1), "H1", c.values[i]});
        const ScriptPlayer script = ScriptPlayer::fromText(record(events), c.what);
        std::vector<float> written;
        for (const auto& cmd : script.commands()) written.push_back(cmd.body["value"].get<float>());
        EXPECT_EQ(written, c.written) << c.what;
    }
}

TEST(Recorder, AxesAreLimitedEachOnItsOwn) {
    // A change on one axis must not count as the last value of another.
    const std::string text = record({{Event::Axis, 0.1, "Horizontal", 0.5f},
                                     {Event::Axis, 0.2, "Vertical", 0.52f},
                                     {Event::Axis, 0.3, "Horizontal", 0.53f}});
    const ScriptPlayer script = ScriptPlayer::fromText(text, "two axes");
    // Vertical's 0.52 is far from its own rest at 0 and is written, though only 0.02 from
    // Horizontal's 0.5. Horizontal's 0.53 is 0.03 from its own last value and is left out, which
    // makes two lines.
    ASSERT_EQ(script.commands().size(), 2u) << text;
    EXPECT_EQ(script.commands()[1].body["name"], "Vertical");
}

TEST(Recorder, ByFrameEveryValueIsExactAndKeysAndScriptCommandsGoIn) {
    std::ostringstream out;
    Recorder r(out);
    // The frame set here applies to each line that follows until the next setFrame.
    r.setFrame(12);
    r.axis("Mouse X", 0.3333333f, 0.2);
    r.axis("Mouse X", 0.3333334f, 0.2);  // a step no time-based line would write
    r.key("escape", true, 0.2);
    r.setFrame(13);
    r.press("pauseButton", 0.21);
    r.command(nlohmann::json{{"at", 0.5}, {"do", "probe"}, {"obj", "wolf"}}, 0.21);
    r.key("escape", false, 0.21);
    const ScriptPlayer script = ScriptPlayer::fromText(out.str(), "by frame");
    const auto& c = script.commands();
    ASSERT_EQ(c.size(), 6u) << out.str();
    const int64_t frames[] = {12, 12, 12, 13, 13, 13};
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_TRUE(c[i].byFrame) << i;
        EXPECT_EQ(c[i].frame, frames[i]) << i;
    }
    // The two readings differ only in the seventh decimal, so six digits would write both as
    // 0.333333. Comparing floats for equality requires enough digits in the text to restore each
    // one.
    EXPECT_EQ(c[0].body["value"].get<float>(), 0.3333333f);
    EXPECT_EQ(c[1].body["value"].get<float>(), 0.3333334f);
    EXPECT_EQ(c[2].body["do"], "key");
    EXPECT_EQ(c[2].body["action"], "down");
    EXPECT_EQ(c[4].body["do"], "probe");
    EXPECT_FALSE(c[4].body.contains("at")) << "the script's own time goes, the frame it ran at stays";
    EXPECT_EQ(c[5].body["action"], "up");
}

TEST(Recorder, RefusesAFileItCannotWrite) {
    // The exception is caught by hand because its message is checked too: it must name the path.
    // FAIL returns from the test without throwing, so the handler does not see it.
    try {
        Recorder r(std::filesystem::path("/nonexistent-folder/session.jsonl"));
        FAIL() << "opened a file in a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/session.jsonl"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace qb::test
