/*
 * Plays short soak runs of levels 1 and 4 and compares their per-level reports: two runs with seed
 * 7 must agree, and one with seed 8 must depart from them somewhere.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../../platform/engine/TempDir.h"
#include "app/soak/SoakRun.h"

namespace qb::test {
namespace {

struct Played {
    std::vector<SoakLevelReport> reports;
    int code = 0;
};

// Each call builds its own TempDir and SoakRun, so the seed is the only option that differs
// between calls. The reports go into the result because the run ends with this function.
Played play(uint64_t seed) {
    TempDir dir;
    SoakOptions o;
    o.assetsDir = QB_DEFAULT_ASSETS;
    o.dataDir = dir.path();
    o.levels = {1, 4};
    o.secondsPerLevel = 40;
    o.seed = seed;
    SoakRun run(o);
    std::ostringstream out, err;
    Played p;
    p.code = run.run(out, err);
    p.reports = run.reports();
    return p;
}

// A soak that finds a fault must find it again: the same seed plays the same run.
TEST(SoakRun, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    Played a = play(7), b = play(7), c = play(8);
    ASSERT_EQ(a.reports.size(), 2u);
    ASSERT_EQ(b.reports.size(), 2u);
    // Only equality is asked of the exit codes; a run that reports a fault still passes if its
    // twin does too.
    EXPECT_EQ(a.code, b.code);
    bool differs = false;
    for (size_t i = 0; i < a.reports.size(); ++i) {
        const SoakLevelReport &x = a.reports[i], &y = b.reports[i], &z = c.reports[i];
        EXPECT_EQ(x.level, y.level);
        EXPECT_GE(x.gameSeconds, 40);
        EXPECT_EQ(x.frames, y.frames);
        EXPECT_DOUBLE_EQ(x.gameSeconds, y.gameSeconds) << "level " << x.level;
        EXPECT_EQ(x.presses, y.presses) << "level " << x.level;
        EXPECT_EQ(x.sceneChanges, y.sceneChanges) << "level " << x.level;
        EXPECT_EQ(x.starts, y.starts) << "level " << x.level;
        EXPECT_EQ(x.botStretches, y.botStretches) << "level " << x.level;
        EXPECT_EQ(x.errors, y.errors) << "level " << x.level;
        EXPECT_GT(x.presses, 0) << "level " << x.level;
        // One differing level is enough, in presses or in time.
        differs = differs || x.presses != z.presses || x.gameSeconds != z.gameSeconds;
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace qb::test
