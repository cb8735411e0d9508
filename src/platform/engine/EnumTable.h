#pragma once
// An enumeration whose values each carry data is written as one table: a row per value, in value
// order, each row starting with its member (QB_ENUM_MEMBER gives the value and its name from one
// spelling). The member names the registry reads (EnumNames) and the lookups by value both come
// from the rows, so a member is listed once beside the enumeration itself, and
//   static_assert(listsEveryValue(kRows, E::lastMember));
// stops the build when the two fall out of step.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The row's first two fields: `value` and `name`.
#define QB_ENUM_MEMBER(E, member) E::member, #member

namespace qb {

// Row i holds value i, for every value from 0 to last.
template <class Row, std::size_t N, class E>
constexpr bool listsEveryValue(const std::array<Row, N>& rows, E last) {
    if (N != static_cast<std::size_t>(last) + 1) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].value) != i) return false;
    return true;
}

// The row of a stored value, or nullptr for a value outside the enumeration.
template <class Row, std::size_t N>
constexpr const Row* rowOf(const std::array<Row, N>& rows, int value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? &rows[static_cast<std::size_t>(value)]
                                                             : nullptr;
}

// The member names, index = value: what an EnumNames<E>::get() returns.
template <class Row, std::size_t N>
std::vector<std::string> memberNames(const std::array<Row, N>& rows) {
    std::vector<std::string> names;
    names.reserve(N);
    for (const Row& r : rows) names.emplace_back(r.name);
    return names;
}

}  // namespace qb
