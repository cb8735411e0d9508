/*
 * Reads plain values from JSON and writes them back. The readers test type, size and range before
 * they assign, which is how a failed read leaves its output untouched. Vectors and colours are
 * written through the float rule, so each component gets the same short spelling.
 */
#include "platform/engine/JsonValues.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace qb {

using json = nlohmann::json;

namespace {

bool numbers(const json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (const json& e : j)
        if (!e.is_number()) return false;
    return true;
}

}  // namespace

bool readJson(const json& j, int& out) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // Unsigned is tested first because is_number_integer() is also true for unsigned values, and a
    // huge one would wrap when read as int64_t.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > uint64_t(kMax)) return false;
    } else if (j.is_number_integer()) {
        const int64_t n = j.get<int64_t>();
        if (n < kMin || n > kMax) return false;
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        // Written as a negated range test so that NaN fails as well. 2.0 passes and 2.5 does not.
        if (!(d >= kMin && d <= kMax) || d != std::trunc(d)) return false;
    } else {
        return false;
    }
    out = j.get<int>();
    return true;
}

bool readJson(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

bool readJson(const json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool readJson(const json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool readJson(const json& j, Vec2& out) {
    if (!numbers(j, 2)) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

bool readJson(const json& j, Vec3& out) {
    if (!numbers(j, 3)) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

bool readJson(const json& j, Color& out) {
    if (!numbers(j, 3) && !numbers(j, 4)) return false;
    // Three numbers give an opaque colour, with alpha 1.
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}

json jsonOf(int v) {
    return v;
}

json jsonOf(float v) {
    if (!std::isfinite(v)) return nullptr;  // JSON has no infinity
    char buf[32];
    // to_chars picks the shortest digits for a float, and parsing them as a double gives a value
    // that prints the same way. Converting 0.3f directly would print 0.30000001192092896. to_chars
    // adds no terminator, but strtod needs one.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

json jsonOf(bool v) {
    return v;
}
json jsonOf(const std::string& v) {
    return v;
}
json jsonOf(Vec2 v) {
    return json::array({jsonOf(v.x), jsonOf(v.y)});
}
json jsonOf(Vec3 v) {
    return json::array({jsonOf(v.x), jsonOf(v.y), jsonOf(v.z)});
}
json jsonOf(Color v) {
    return json::array({jsonOf(v.r), jsonOf(v.g), jsonOf(v.b), jsonOf(v.a)});
}

}  // namespace qb
