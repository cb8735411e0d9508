#pragma once
// A headless run of the tiny test scene, with its script, trace and output in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../platform/engine/TempDir.h"
#include "HeadlessProbe.h"
#include "app/AllTypes.h"
#include "app/headless/HeadlessRunner.h"

namespace qb::test {

class HeadlessRunFixture : public testing::Test {
public:
    HeadlessRunFixture() {
        registerAllTypes();
        registerHeadlessProbe();
        options.assetsDir = std::filesystem::path(QB_TEST_DIR) / "data/headless";
        options.dataDir = dir.path() / "data";
        options.scene = "Tiny";
        options.seconds = 1;
        options.tracePath = (dir.path() / "trace.jsonl").string();
    }
    void script(const std::string& text) {
        dir.write("script.jsonl", text);
        options.scriptPath = dir.path() / "script.jsonl";
    }
    int run() {
        out.str("");
        err.str("");
        return runHeadless(options, out, err);
    }

    TempDir dir;
    HeadlessOptions options;
    std::ostringstream out, err;
};

}  // namespace qb::test
