#pragma once
// Plain values as scene files, scripts and traces spell them: one rule each for the JSON a value takes
// and for how it is written back. readJson returns false, leaving `out` as it was, on JSON of the
// wrong shape.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Math.h"

namespace qb {

// A JSON integer, or a number with no fraction (2.0), that fits an int.
bool readJson(const nlohmann::json& j, int& out);
bool readJson(const nlohmann::json& j, float& out);
bool readJson(const nlohmann::json& j, bool& out);
bool readJson(const nlohmann::json& j, std::string& out);
bool readJson(const nlohmann::json& j, Vec2& out);   // [x, y]
bool readJson(const nlohmann::json& j, Vec3& out);   // [x, y, z]
bool readJson(const nlohmann::json& j, Color& out);  // [r, g, b] or [r, g, b, a]

nlohmann::json jsonOf(int v);
// The shortest decimal that reads back as the same float: 0.3f is written 0.3.
nlohmann::json jsonOf(float v);
nlohmann::json jsonOf(bool v);
nlohmann::json jsonOf(const std::string& v);
nlohmann::json jsonOf(Vec2 v);
nlohmann::json jsonOf(Vec3 v);
nlohmann::json jsonOf(Color v);

}  // namespace qb
