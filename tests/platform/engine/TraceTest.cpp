#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Trace.h"

namespace qb::test {
namespace {

// A crash takes the process's unwritten buffers with it; the trace is what tells what happened.
TEST(TraceTest, ACrashLosesNoFinishedFrameAndNoErrorLine) {
    TempDir dir;
    const std::string tracePath = (dir.path() / "trace.jsonl").string();
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        EngineOptions o;
        o.assetsDir = dir.path() / "assets";
        o.dataDir = dir.path() / "data";
        o.tracePath = tracePath;
        o.quietLog = true;
        Engine engine(o);
        engine.onInput = [&engine] {
            engine.log().write("frame " + std::to_string(engine.time().frameCount()));
        };
        for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60);
        // Mid-frame, as game code meets a problem and then brings the game down.
        engine.log().error("about to crash");
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::vector<std::string> lines;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json e = nlohmann::json::parse(line);
        if (e["ev"] == "log" || e["ev"] == "error") lines.push_back(e["value"]);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"frame 1", "frame 2", "frame 3", "about to crash"}));
}

}  // namespace
}  // namespace qb::test
