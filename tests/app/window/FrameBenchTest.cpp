#include <gtest/gtest.h>

#include "app/window/portable/FrameBench.h"

namespace qb::test {
namespace {

TEST(FrameBench, MedianAndNinetyNinthPercentileByNearestRank) {
    FrameBench bench(200);
    // 198 steady frames of 5 ms and two hitches: the 99th percentile of 200 is the 198th frame.
    for (int i = 0; i < 198; ++i) bench.add(0.005);
    bench.add(0.040);
    EXPECT_FALSE(bench.full());
    bench.add(0.030);
    EXPECT_TRUE(bench.full());
    bench.add(1.0);  // past the run: not counted
    EXPECT_DOUBLE_EQ(bench.percentileMs(50), 5);
    EXPECT_DOUBLE_EQ(bench.percentileMs(99), 5);
    EXPECT_DOUBLE_EQ(bench.percentileMs(99.5), 30);
    EXPECT_DOUBLE_EQ(bench.percentileMs(100), 40);
    EXPECT_EQ(bench.summary(), "200 frames: median 5.00 ms, 99th percentile 5.00 ms (game + render + swap)");
}

TEST(FrameBench, FewFramesAndNone) {
    FrameBench one(1);
    EXPECT_DOUBLE_EQ(one.percentileMs(99), 0);
    one.add(0.012);
    EXPECT_DOUBLE_EQ(one.percentileMs(50), 12);
    EXPECT_DOUBLE_EQ(one.percentileMs(99), 12);

    FrameBench hundred(100);
    for (int i = 1; i <= 100; ++i) hundred.add(i / 1000.0);
    EXPECT_DOUBLE_EQ(hundred.percentileMs(50), 50);
    EXPECT_DOUBLE_EQ(hundred.percentileMs(99), 99);
}

}  // namespace
}  // namespace qb::test
