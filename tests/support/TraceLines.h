#pragma once
// The lines of an in-memory trace, parsed, for tests that read what a run did.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Trace.h"

namespace qb::test {

// Every line in order; with `ev`, only the events of that name.
inline std::vector<nlohmann::json> traceLines(const Trace& trace, std::string_view ev = {}) {
    std::vector<nlohmann::json> out;
    const std::string& text = trace.memory();
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        nlohmann::json line = nlohmann::json::parse(text.substr(at, end - at));
        if (ev.empty() || line["ev"] == ev) out.push_back(std::move(line));
        at = end + 1;
    }
    return out;
}

}  // namespace qb::test
