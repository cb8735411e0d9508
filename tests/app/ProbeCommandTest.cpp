// A probe that names no object, type or field stops the run with one line saying what it asked for
// and what there is; a good probe writes the object's state as a trace event.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "HeadlessRunFixture.h"
#include "app/headless/ScriptPlayer.h"

namespace qb::test {
namespace {

// Adds to the headless fixture a one-call script run and a reader for the probe events in the
// trace. Call run() first: probes() reads the file at options.tracePath, so it can only report on
// a run that has already written it.
class ProbeCommandTest : public HeadlessRunFixture {
protected:
    // The added newline ends the last command; a caller with several commands joins them with "\n"
    // itself. This overload hides the base's run(), so the base call has to be qualified.
    int run(const std::string& line) {
        script(line + "\n");
        return HeadlessRunFixture::run();
    }
    // Ordered: the fields keep the order the line asked for them in.
    std::vector<nlohmann::ordered_json> probes() const {
        std::vector<nlohmann::ordered_json> found;
        std::ifstream in(options.tracePath);
        // parse() throws on a line that is not JSON, so a damaged trace fails the test instead of
        // being skipped.
        for (std::string line; std::getline(in, line);)
            if (auto e = nlohmann::ordered_json::parse(line); e["ev"] == "probe") found.push_back(e);
        return found;
    }
};

TEST_F(ProbeCommandTest, WritesTransformActiveFlagAndFieldsInTheOrderAsked) {
    ASSERT_EQ(
        run(R"({"at": 0.1, "do": "probe", "obj": "Canvas/clockText", "fields": ["Text.text", "Text.fontSize"]})"
            "\n"
            R"({"at": 0.2, "do": "probe", "obj": "@Marks/spawnPoint"})"
            "\n"
            R"({"at": 0.3, "do": "probe", "obj": "@sleeper", "fields": ["HeadlessProbe.display"]})"
            "\n"
            R"({"at": 0.4, "do": "probe", "obj": "HeadlessProbe", "fields": ["HeadlessProbe.display"]})"),
        0)
        << err.str();
    // The indexes below rely on the four commands coming due in the order written, from 0.1 to 0.4
    // seconds.
    const std::vector<nlohmann::ordered_json> p = probes();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0]["obj"], "clockText");
    // Comparing the dumped text pins the key order as well as the values, and "24.0" shows that
    // the size is written as a float, since an integer would print as "24".
    EXPECT_EQ(p[0]["fields"].dump(), R"({"Text.text":"0:00","Text.fontSize":24.0})");
    // World position: the parent's offset plus its own.
    EXPECT_EQ(p[1]["pos"], nlohmann::ordered_json::parse("[3.0, 1.0, -2.0]"));
    EXPECT_EQ(p[1]["euler"], nlohmann::ordered_json::parse("[0.0, 0.0, 0.0]"));
    EXPECT_EQ(p[1]["scale"], nlohmann::ordered_json::parse("[1.0, 1.0, 1.0]"));
    EXPECT_EQ(p[1]["active"], true);
    // An "@" path also reaches an object that is not active; the probe reports that state instead
    // of failing.
    EXPECT_EQ(p[2]["active"], false);
    EXPECT_EQ(p[2]["fields"]["HeadlessProbe.display"], "@Canvas/bannerLabel#Text");
    // A type names the object carrying its one active component: the sleeper is inactive.
    EXPECT_EQ(p[3]["obj"], "probe");
    // The two HeadlessProbe components point at different labels, bannerLabel on the sleeper and
    // clockText here, so this value proves which one was read.
    EXPECT_EQ(p[3]["fields"]["HeadlessProbe.display"], "@Canvas/clockText#Text");
}

// These lines parse well, and the names are only found wrong against the loaded scene, so the run
// starts and then ends with exit code 1.
TEST_F(ProbeCommandTest, UnknownObjectTypeOrFieldStopsTheRunWithOneLine) {
    struct Case {
        const char* line;
        // Matched as a part of the error output. Only the first case spells out the start of the
        // line: 0.2 seconds comes due on frame 12, which is 60 frames a second.
        std::string message;
    };
    const Case cases[] = {
        {R"({"at": 0.2, "do": "probe", "obj": "ghost"})",
         "quillborn: frame 12: script.jsonl:1: probe: unknown component type \"ghost\", and no object of "
         "that "
         "name in scene \"Tiny\""},
        {R"({"at": 0.2, "do": "probe", "obj": "@Canvas/ghost"})",
         "script.jsonl:1: probe: no object \"@Canvas/ghost\" in scene \"Tiny\""},
        {R"({"at": 0.2, "do": "probe", "obj": "clockText", "fields": ["Text.txt"]})",
         "script.jsonl:1: probe: \"Text.txt\": Text has no field \"txt\"; it has: text (string), fontSize "
         "(number), color (colour [r, g, b, a]), alignment (enum), raycastTarget (bool)"},
        {R"({"at": 0.2, "do": "probe", "obj": "clockText", "fields": ["Txet.text"]})",
         "script.jsonl:1: probe: \"Txet.text\": unknown component type \"Txet\""},
        {R"({"at": 0.2, "do": "probe", "obj": "clockText", "fields": ["HeadlessProbe.display"]})",
         "script.jsonl:1: probe: \"HeadlessProbe.display\": \"Canvas/clockText\" has no HeadlessProbe; it "
         "has: "
         "Text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), 1);
        // The checks below need err and the trace to hold this case's output alone; text left from
        // the case before would make the newline count 2.
        const std::string e = err.str();
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
        EXPECT_TRUE(probes().empty());
    }
}

// A field needs a type, a dot and a name. The four inputs lack the dot, the type, the name and,
// with the number 3, the string itself.
TEST_F(ProbeCommandTest, MalformedFieldNamesAreRefusedBeforeTheRun) {
    for (const char* fields : {R"(["text"])", R"([".text"])", R"(["Text."])", "[3]"}) {
        SCOPED_TRACE(fields);
        // The array is pasted in as raw JSON, so "[3]" arrives as a number and not as a quoted
        // string.
        const std::string line =
            std::string(R"({"at": 0, "do": "probe", "obj": "clockText", "fields": )") + fields + "}";
        try {
            // Parsing alone must throw; there is no engine or scene here, which proves that the
            // form is checked before a run.
            ScriptPlayer::fromText(line, "script.jsonl");
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("\"Type.field\""), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace qb::test
