/*
 * Checks that an observer alone is enough to enable the trace, and that it receives lines whether
 * or not a memory sink is open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Trace.h"

namespace qb {
namespace {

TEST(TraceObserverTest, SeesEveryFinishedLineWithOrWithoutAFile) {
    Trace trace;
    std::vector<std::string> seen;
    EXPECT_FALSE(trace.enabled());
    trace.setObserver([&](std::string_view line) { seen.emplace_back(line); });
    EXPECT_TRUE(trace.enabled());

    trace.setClock(3, 0.05);
    trace.event("text").str("obj", "timeText").str("value", "0:59");
    trace.openMemory();
    trace.event("quit");
    // Closing the memory (or a file) keeps the observer.
    trace.close();
    EXPECT_TRUE(trace.enabled());
    trace.event("end");

    EXPECT_EQ(seen, (std::vector<std::string>{
                        R"({"f":3,"t":0.05,"ev":"text","obj":"timeText","value":"0:59"})",
                        R"({"f":3,"t":0.05,"ev":"quit"})", R"({"f":3,"t":0.05,"ev":"end"})"}));
    // Memory holds only what was written between openMemory and close, and stays readable
    // afterwards. Its lines end in a newline, which the observer's do not.
    EXPECT_EQ(trace.memory(), R"({"f":3,"t":0.05,"ev":"quit"})"
                              "\n");

    trace.setObserver(nullptr);
    EXPECT_FALSE(trace.enabled());
}

}  // namespace
}  // namespace qb
