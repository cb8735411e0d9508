#pragma once
// The kinds of object that carry an off-screen marker. The member names are also the keys of the
// marker catalogue, spelt exactly so.
#include <string>
#include <vector>

#include "platform/engine/TypeInfo.h"

namespace qb {

enum class IndicatorType { EnemyBumbleBee = 0, EnemyAssualtMech = 1, SpwanPoint = 2 };

template <>
struct EnumNames<IndicatorType> {
    static std::vector<std::string> get() { return {"EnemyBumbleBee", "EnemyAssualtMech", "SpwanPoint"}; }
};

}  // namespace qb
