/*
 * Checks the helpers that tie an enumeration to a constexpr table with one row per value. The
 * static_asserts try complete and broken tables at compile time, and the tests read names and rows
 * from the good one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/EnumTable.h"

namespace qb {
namespace {

enum class Speed { Slow, Steady, Fast };

// QB_ENUM_MEMBER fills the first two fields, so value and name must stay in front, in this order.
struct SpeedRow {
    Speed value;
    const char* name;
    float metresPerSecond;
};

constexpr auto kSpeeds = std::to_array<SpeedRow>({
    {QB_ENUM_MEMBER(Speed, Slow), 1},
    {QB_ENUM_MEMBER(Speed, Steady), 3},
    {QB_ENUM_MEMBER(Speed, Fast), 9},
});

// The checks a table's static_assert relies on: a row missing, a row too many, two rows swapped.
static_assert(listsEveryValue(kSpeeds, Speed::Fast));
// Three rows are one too many if Steady is the last value.
static_assert(!listsEveryValue(kSpeeds, Speed::Steady));
static_assert(!listsEveryValue(std::to_array<SpeedRow>({{QB_ENUM_MEMBER(Speed, Slow), 1}}), Speed::Fast));
// The count is right here; only the order is wrong.
static_assert(!listsEveryValue(std::to_array<SpeedRow>({{QB_ENUM_MEMBER(Speed, Steady), 3},
                                                        {QB_ENUM_MEMBER(Speed, Slow), 1},
                                                        {QB_ENUM_MEMBER(Speed, Fast), 9}}),
                               Speed::Fast));

TEST(EnumTable, NamesComeFromTheMembersInValueOrder) {
    EXPECT_EQ(memberNames(kSpeeds), (std::vector<std::string>{"Slow", "Steady", "Fast"}));
}

TEST(EnumTable, StoredValuesOutsideTheEnumerationHaveNoRow) {
    for (int v : {-1, 3, 1 << 30}) EXPECT_EQ(rowOf(kSpeeds, v), nullptr) << v;
    // Comparing addresses shows that rowOf returns the table's own row.
    for (int v = 0; v < 3; ++v) EXPECT_EQ(rowOf(kSpeeds, v), &kSpeeds[static_cast<size_t>(v)]) << v;
}

}  // namespace
}  // namespace qb
