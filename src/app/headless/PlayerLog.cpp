/*
 * Turns trace lines into short player log lines. The event name is cut out as plain text first,
 * and only a line that passes the filter on that name is parsed as JSON.
 */
#include "app/headless/PlayerLog.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace qb {

namespace {

// The event name, read without parsing: most lines are of no interest here.
std::string_view eventName(std::string_view line) {
    // Matches the exact spelling only: with a space after the colon the name comes back empty, and
    // both filters drop the line.
    constexpr std::string_view key = "\"ev\":\"";
    size_t at = line.find(key);
    if (at == std::string_view::npos) return {};
    at += key.size();
    size_t end = line.find('"', at);
    return end == std::string_view::npos ? std::string_view{} : line.substr(at, end - at);
}

bool interesting(std::string_view ev) {
    return ev == "scene" || ev == "design" || ev == "text" || ev == "log" || ev == "error";
}

std::string field(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void PlayerLog::onTraceLine(std::string_view line) {
    const std::string_view ev = eventName(line);
    if (only_ == Only::Problems ? ev != "error" : !interesting(ev)) return;
    // With exceptions off, malformed text yields a discarded value, which is no object, so the
    // next test drops it.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return;
    std::string detail;
    if (ev == "scene") {
        if (field(j, "phase") != "start") return;
        detail = field(j, "name");
    } else if (ev == "text") {
        // Clocks and objective texts are what a player follows; other labels would drown them.
        const std::string obj = field(j, "obj");
        if (obj.find("Text") == std::string::npos && obj.find("text") == std::string::npos) return;
        detail = obj + " \"" + field(j, "value") + "\"";
    } else {
        detail = field(j, "value");
    }
    const auto t = j.find("t");
    char stamp[32];
    // A missing or non-numeric time prints as 0.00; snprintf cuts an overlong stamp to fit the
    // buffer.
    std::snprintf(stamp, sizeof stamp, "[%7.2fs] ", t != j.end() && t->is_number() ? t->get<double>() : 0.0);
    out_ << stamp << ev << ' ' << detail << '\n';
}

}  // namespace qb
