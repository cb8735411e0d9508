// The rating prompt over several launches of the game on one data folder: every second completion
// asks, until the player rates; each of the prompt's paths ends at the mission-complete panel.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/engine/TempDir.h"
#include "app/AllTypes.h"
#include "app/headless/HeadlessRunner.h"

namespace qb {
namespace {

using json = nlohmann::json;

struct Launch {
    std::vector<const char*> answers;  // LevelManager operations pressed in the prompt, in order
    bool prompt;                       // the enjoying panel opens instead of the complete panel
    int rateUs;                        // "RateUS" afterwards
    int rated;                         // "Rated" afterwards
};

// Completes level index 0 at once, then answers the prompt after the completion delay.
std::string scriptFor(const Launch& l) {
    std::string s =
        R"({"at": 0.1, "do": "call", "target": "LevelManager", "op": "levelComplete", "args": []})"
        "\n";
    double at = 2.5;
    for (const char* op : l.answers) {
        s += R"({"at": )" + std::to_string(at) + R"(, "do": "call", "target": "LevelManager", "op": ")" + op +
             R"(", "args": []})" + "\n";
        at += 0.2;
    }
    return s;
}

std::vector<json> readTrace(const std::filesystem::path& p) {
    std::vector<json> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

bool has(const std::vector<json>& trace, const json& match) {
    for (const json& e : trace) {
        bool all = true;
        for (auto it = match.begin(); it != match.end() && all; ++it)
            all = e.contains(it.key()) && e[it.key()] == it.value();
        if (all) return true;
    }
    return false;
}

TEST(RatingCadenceTest, EverySecondCompletionAsksUntilRated) {
    registerAllTypes();
    const std::vector<Launch> launches = {
        {{}, false, 1, 0}, {{"OnEnjoyingRateUsNoThanks", "OnFeedbackRateUsNoThanks"}, true, 2, 0},
        {{}, false, 3, 0}, {{"OnEnjoyingYes", "OnRateUsNoThanks"}, true, 4, 0},
        {{}, false, 5, 0}, {{"OnEnjoyingYes", "OnRateUs"}, true, 6, 1},
        {{}, false, 7, 1}, {{}, false, 8, 1},  // even, but rated: straight to the complete panel
    };
    test::TempDir dir;
    for (size_t i = 0; i < launches.size(); ++i) {
        SCOPED_TRACE("completion " + std::to_string(i + 1));
        const Launch& l = launches[i];
        dir.write("script.jsonl", scriptFor(l));
        HeadlessOptions o;
        o.dataDir = dir.path() / "data";
        o.scene = "Gameplay";
        o.seconds = 4;
        o.scriptPath = dir.path() / "script.jsonl";
        o.tracePath = (dir.path() / "trace.jsonl").string();
        std::ostringstream out, err;
        ASSERT_EQ(runHeadless(o, out, err), 0) << err.str();
        std::vector<json> trace = readTrace(o.tracePath);

        EXPECT_TRUE(has(trace, {{"ev", "prefs_set"}, {"key", "RateUS"}, {"value", l.rateUs}}));
        EXPECT_EQ(has(trace, {{"ev", "active"}, {"obj", "enjoyingPanel"}, {"value", true}}), l.prompt);
        EXPECT_TRUE(has(trace, {{"ev", "active"}, {"obj", "missionCompletepannel"}, {"value", true}}))
            << "every path ends at the mission-complete panel";
        const bool rates = l.rated == 1 && (i == 0 || launches[i - 1].rated == 0);
        EXPECT_EQ(has(trace, {{"ev", "prefs_set"}, {"key", "Rated"}, {"value", 1}}), rates);
        if (rates) {
            EXPECT_TRUE(has(trace, {{"ev", "url"}})) << "the store page opens";
        }
        const json& end = trace.back();
        ASSERT_EQ(end["ev"], "end");
        EXPECT_EQ(end["prefs"].value("RateUS", 0), l.rateUs);
        EXPECT_EQ(end["prefs"].value("Rated", 0), l.rated);
    }
}

}  // namespace
}  // namespace qb
