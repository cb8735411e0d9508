/*
 * Checks the random generator through its public draws: a seed fixes the whole sequence, a float
 * range may be given in either order and holds its draws between both ends, and an integer range
 * leaves its upper bound out. The tests seed their own generators, so the checks on spread and
 * coverage see the same numbers on each run and do not pass or fail by luck.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/engine/Random.h"

namespace qb {
namespace {

// Mixes the three kinds of draw, so a seed has to fix the sequence across kinds and not just
// within one. The generator is taken by reference and moves on by 3n draws.
std::vector<float> draws(Random& r, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.range(-3.0f, 8.0f));
        out.push_back(static_cast<float>(r.range(0, 1000)));
        out.push_back(r.value());
    }
    return out;
}

TEST(Random, SeededRunsRepeatAndSeedsDiffer) {
    Random a, b, c;
    a.seed(42);
    b.seed(42);
    c.seed(43);
    std::vector<float> first = draws(a, 100);
    EXPECT_EQ(first, draws(b, 100));
    EXPECT_NE(first, draws(c, 100));
    // Re-seeding starts the same run over.
    a.seed(42);
    EXPECT_EQ(first, draws(a, 100));
}

TEST(Random, FloatDrawsStayInsideTheirRange) {
    struct Case {
        float a, b;
    };
    const std::vector<Case> table = {{0, 1},         {-1, 1},       {5, 5},  {-250.5f, -250.25f},
                                     {1e-6f, 2e-6f}, {-1e6f, 1e6f}, {8, -2}, {0, 1e-30f}};
    Random r;
    r.seed(7);
    for (const Case& c : table) {
        SCOPED_TRACE(::testing::Message() << "[" << c.a << ", " << c.b << "]");
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Starting at the opposite ends lets the first draw replace both.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 20000; ++i) {
            float v = r.range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // Spread over the range, not stuck at one end.
        if (hi > lo) {
            // For [-1, 1] some draw must fall below -0.98 and another above 0.98.
            EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f);
            EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f);
        }
    }
}

TEST(Random, IntegerDrawsCoverTheRangeAndNeverTheUpperBound) {
    struct Case {
        int a, b;
    };
    const std::vector<Case> table = {{0, 2}, {-3, 3}, {5, 6}, {0, 10}, {-10, -7}};
    Random r;
    r.seed(11);
    for (const Case& c : table) {
        SCOPED_TRACE(::testing::Message() << "[" << c.a << ", " << c.b << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            seen.insert(v);
        }
        // Each value must have turned up: [-3, 3) holds six, from -3 to 2.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.b - c.a));
    }
    // An empty or reversed range gives its lower end.
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(4, 1), 4);
}

}  // namespace
}  // namespace qb
