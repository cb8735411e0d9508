// Whole-scene scenarios: each folder under tests/scenarios/ is one headless run, through the same
// code path as `quillborn --headless`, checked on its trace. A folder holds
//   args.json     {"scene": "Gameplay", "seconds": 5, and optionally "dt", "seed", "ads",
//                  "prefs": {"key": 1} (stored before the run), "assets": "dir" (relative to the
//                  scenario's folder; default the game's assets), "exit": 0 (the expected exit code)}
//   script.jsonl  optional: the headless script
//   expect.jsonl  the assertions on the trace (see TraceExpectations.h)
// Each run gets a fresh temporary data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/engine/TempDir.h"
#include "HeadlessProbe.h"
#include "TraceExpectations.h"
#include "app/AllTypes.h"
#include "app/headless/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

const fs::path kScenarios = fs::path(QB_TEST_DIR) / "scenarios";

// With the error code, a folder that cannot be opened gives an empty list instead of an exception.
// Sorting is needed because directory order is unspecified, and the tests would otherwise run in a
// different order from one machine to the next.
std::vector<std::string> discoverScenarios() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kScenarios, ec))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as an empty string. For args.json that ends in "not a JSON
// object"; for the trace it means no events, so the expectations fail rather than the reader.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The run's options from args.json; a problem is a test failure naming the key.
testing::AssertionResult readArgs(const fs::path& file, HeadlessOptions& o, json& prefs, int& exitCode) {
    // With exceptions off, bad JSON gives a discarded value, which is not an object either, so one
    // test covers both cases.
    json a = json::parse(readText(file), nullptr, false);
    if (!a.is_object()) return testing::AssertionFailure() << file << ": not a JSON object";
    auto bad = [&](const std::string& key, const char* what) {
        return testing::AssertionFailure() << file << ": \"" << key << "\" " << what;
    };
    // The helper puts the key in quotes before the text, so this reads: "scene" and "seconds" are
    // required.
    if (!a.contains("scene") || !a.contains("seconds")) return bad("scene", "and \"seconds\" are required");
    // Walking the file's keys, rather than looking up the known ones, makes a misspelt key fail
    // instead of leaving a default in force unnoticed. Options are filled in along the way, so
    // after a failure they are only partly set and must not be used.
    for (auto it = a.begin(); it != a.end(); ++it) {
        const std::string& k = it.key();
        const json& v = *it;
        if (k == "scene") {
            if (!v.is_string()) return bad(k, "must be a string");
            o.scene = v.get<std::string>();
        } else if (k == "seconds" || k == "dt") {
            if (!v.is_number()) return bad(k, "must be a number");
            if (k == "dt")
                o.dt = v.get<float>();
            else
                o.seconds = v.get<double>();
        } else if (k == "seed") {
            // The parser marks only whole numbers without a minus sign as unsigned, so -1 and 1.0
            // are both refused.
            if (!v.is_number_unsigned()) return bad(k, "must be a whole number");
            o.seed = v.get<uint64_t>();
        } else if (k == "ads") {
            if (!v.is_string()) return bad(k, "must be a string");
            o.ads = v.get<std::string>();
        } else if (k == "assets") {
            if (!v.is_string()) return bad(k, "must be a string");
            // An absolute path in args.json replaces the scenario's folder, as path's operator/
            // does.
            o.assetsDir = file.parent_path() / v.get<std::string>();
        } else if (k == "prefs") {
            if (!v.is_object()) return bad(k, "must be an object of integers");
            // The types are checked before the object is handed over, so the later get<int>() does
            // not meet a string. The key is reported with its parent, as in "prefs.unlocklevel".
            for (auto p = v.begin(); p != v.end(); ++p)
                if (!p->is_number_integer()) return bad(k + "." + p.key(), "must be an integer");
            prefs = v;
        } else if (k == "exit") {
            if (!v.is_number_integer()) return bad(k, "must be an integer");
            exitCode = v.get<int>();
        } else {
            return bad(k, "is not a scenario argument");
        }
    }
    return testing::AssertionSuccess();
}

// The parameter is the name of a folder under kScenarios.
class ScenarioTest : public testing::TestWithParam<std::string> {};

TEST_P(ScenarioTest, Runs) {
    const fs::path dir = kScenarios / GetParam();
    ASSERT_TRUE(fs::is_regular_file(dir / "args.json")) << dir << " has no args.json";
    ASSERT_TRUE(fs::is_regular_file(dir / "expect.jsonl")) << dir << " has no expect.jsonl";

    TempDir temp;
    HeadlessOptions o;
    json prefs = json::object();
    int expectedExit = 0;
    // ASSERT leaves the test here, so a run never starts on half-read options.
    ASSERT_TRUE(readArgs(dir / "args.json", o, prefs, expectedExit));
    o.dataDir = temp.path() / "data";
    o.tracePath = (temp.path() / "trace.jsonl").string();
    // Without a script file the path keeps its default and the run goes unscripted.
    if (fs::exists(dir / "script.jsonl")) o.scriptPath = dir / "script.jsonl";
    {
        // The inner block destroys this Prefs and its log before the run opens the same data
        // folder. The log comes first because Prefs is built on it, so it is also destroyed last.
        Log log;
        log.setQuiet(true);
        Prefs stored(o.dataDir, log, nullptr);
        for (auto it = prefs.begin(); it != prefs.end(); ++it) stored.setInt(it.key(), it->get<int>());
        stored.save();
    }

    registerAllTypes();
    registerHeadlessProbe();
    std::ostringstream out, err;
    const int code = runHeadless(o, out, err);
    // EXPECT and not ASSERT: the trace is still checked after a wrong exit code, and a scenario
    // may expect a failing run.
    EXPECT_EQ(code, expectedExit) << "error output:\n" << err.str();

    std::vector<json> trace;
    std::istringstream traceText(readText(o.tracePath));
    int lineNo = 0;
    for (std::string line; std::getline(traceText, line);) {
        ++lineNo;
        // Parsed without exceptions so that a broken line is reported with its number and text.
        json event = json::parse(line, nullptr, false);
        ASSERT_TRUE(event.is_object()) << "trace line " << lineNo << " is not a JSON object: " << line;
        trace.push_back(std::move(event));
    }
    for (const std::string& failure : checkExpectations(readText(dir / "expect.jsonl"), trace, err.str()))
        ADD_FAILURE() << failure << "player log:\n" << out.str();
}

// gtest takes only letters, digits and underscores here, so "level-2.fast" becomes "level_2_fast".
// Folders that differ only in such characters would get the same name, which gtest rejects.
std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    // isalnum() is undefined for negative values and char may be signed, hence the cast for bytes
    // outside ASCII.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, testing::ValuesIn(discoverScenarios()), testName);
// gtest fails a parameterized suite that ends up with no tests; this permits an empty or absent
// scenarios folder.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ScenarioTest);

}  // namespace
}  // namespace qb::test
