/*
 * Runs checkExpectations() on a small hand-written trace and looks at which expectation lines it
 * reports. One table-driven test covers the format with a single expected failure or none per
 * case; a second test checks what happens after a failure. Both identify a failure by the line
 * number at the start of its message, so the wording after that can change freely.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TraceExpectations.h"

namespace qb::test {
namespace {

using json = nlohmann::ordered_json;

// The text events count down 3, 2, 1, so a search in the wrong direction shows. Two events share
// frame 120 and time 2, which means only their order in the list separates them. The spawn and end
// events supply an array and a nested object.
std::vector<json> sampleTrace() {
    return {
        json::parse(R"({"f":0,"t":0,"ev":"scene","name":"Tiny","phase":"start"})"),
        json::parse(R"({"f":1,"t":0.016667,"ev":"text","obj":"clockText","value":"3"})"),
        json::parse(R"({"f":60,"t":1,"ev":"text","obj":"clockText","value":"2"})"),
        json::parse(R"({"f":120,"t":2,"ev":"text","obj":"clockText","value":"1"})"),
        json::parse(R"({"f":120,"t":2,"ev":"spawn","obj":"drone","pos":[1,2.5,-3]})"),
        json::parse(R"({"f":121,"t":2.016667,"ev":"end","prefs":{"a":1,"b":2}})"),
    };
}

TEST(TraceExpectationsTest, EachLinePassesOrFailsAsTheFormatSays) {
    // The name labels the case in a failure report, and failingLine counts from 1 with blank lines
    // included.
    struct Case {
        const char* name;
        std::string expect;
        int failingLine;  // 0: every line holds
    };
    const Case cases[] = {
        {"in order",
         R"({"value":"3"})"
         "\n"
         R"({"value":"2"})"
         "\n"
         R"({"ev":"end"})",
         0},
        {"out of order",
         R"({"value":"2"})"
         "\n"
         R"({"value":"3"})",
         2},
        {"one event matches one line",
         R"({"value":"1"})"
         "\n"
         R"({"value":"1"})",
         2},
        {"a key the event lacks", R"({"ev":"text","phase":"start"})", 1},
        {"blank lines count",
         "\n"
         R"({"value":"1"})"
         "\n\n"
         R"({"value":"3"})",
         4},
        {"numbers within 1e-4",
         R"({"t":1.00005})"
         "\n"
         R"({"pos":[1,2.50001,-3]})",
         0},
        {"numbers beyond 1e-4", R"({"t":1.001})", 1},
        {"array length", R"({"pos":[1,2.5]})", 1},
        {"nested object is a subset", R"({"ev":"end","prefs":{"b":2}})", 0},
        {"nested value differs", R"({"ev":"end","prefs":{"b":3}})", 1},
        {"$t holds", R"({"value":"2","$t":[0.99,1.01]})", 0},
        {"first match outside $t", R"({"ev":"text","$t":[0.5,1.5]})", 1},
        {"$f holds", R"({"value":"1","$f":[120,120]})", 0},
        {"first match outside $f", R"({"value":"1","$f":[0,119]})", 1},
        {"$count",
         R"({"ev":"text","$count":3})"
         "\n"
         R"({"ev":"error","$count":0})",
         0},
        {"$count wrong", R"({"ev":"text","$count":2})", 1},
        {"$count narrowed by $t", R"({"ev":"text","$count":2,"$t":[0.5,5]})", 0},
        {"$count keeps the cursor",
         R"({"value":"2"})"
         "\n"
         R"({"ev":"text","$count":3})"
         "\n"
         R"({"value":"1"})",
         0},
        {"$absent after the cursor",
         R"({"value":"2"})"
         "\n"
         R"({"value":"3","$absent":true})",
         0},
        {"$absent fails",
         R"({"value":"2"})"
         "\n"
         R"({"value":"1","$absent":true})",
         2},
        {"$absent keeps the cursor",
         R"({"value":"2"})"
         "\n"
         R"({"ev":"end","$absent":true,"$f":[0,100]})"
         "\n"
         R"({"value":"1"})",
         0},
        {"$from_start",
         R"({"value":"1"})"
         "\n"
         R"({"value":"3","$from_start":true})"
         "\n"
         R"({"value":"2"})",
         0},
        {"$stderr found", R"({"$stderr":"bad scene"})", 0},
        {"$stderr missing", R"({"$stderr":"good scene"})", 1},
        {"$stderr stands alone", R"({"$stderr":"bad scene","ev":"end"})", 1},
        {"unknown option", R"({"ev":"end","$within":[0,1]})", 1},
        {"bad range", R"({"ev":"end","$t":[1]})", 1},
        {"not JSON", R"({"ev":)", 1},
    };
    const std::vector<json> trace = sampleTrace();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error text is the same for all the cases; it holds "bad scene" but not "good scene",
        // which decides the $stderr ones.
        std::vector<std::string> failures =
            checkExpectations(c.expect, trace, "quillborn: a bad scene file\n");
        if (c.failingLine == 0) {
            // The streamed part is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(failures.empty()) << failures.front();
        } else {
            // Exactly one message, and ASSERT protects the index below.
            ASSERT_EQ(failures.size(), 1u);
            const std::string prefix = "expect.jsonl:" + std::to_string(c.failingLine) + ": ";
            EXPECT_EQ(failures[0].rfind(prefix, 0), 0u) << failures[0];
        }
    }
}

TEST(TraceExpectationsTest, FailedSearchStopsTheCheckButOtherFailuresDoNot) {
    const std::vector<json> trace = sampleTrace();
    std::vector<std::string> failures = checkExpectations(R"({"ev":"text","$count":9})"
                                                          "\n"
                                                          R"({"value":"9"})"
                                                          "\n"
                                                          R"({"value":"8"})",
                                                          trace, "");
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].rfind("expect.jsonl:1: ", 0), 0u);
    EXPECT_EQ(failures[1].rfind("expect.jsonl:2: ", 0), 0u);
    // The report shows the trace where the search stood.
    EXPECT_NE(failures[1].find(trace[0].dump()), std::string::npos) << failures[1];
}

}  // namespace
}  // namespace qb::test
