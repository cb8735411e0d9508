#pragma once
// Checks a scenario's expect.jsonl against the trace of its run. One assertion a line:
//   - plain keys must all equal the same keys of one trace event (numbers within 1e-4; a nested
//     object matches as a subset too, so {"ev":"end","prefs":{"unlocklevel":3}} checks one setting);
//   - the search starts after the event the previous line matched, and moves there;
//   - "$t" / "$f": [lo, hi]: the matched event's time / frame must lie in the range (for "$count" and
//     "$absent" they narrow which events count);
//   - "$count": N: exactly N events of the whole trace match; the cursor stays;
//   - "$absent": true: no event after the cursor matches; the cursor stays;
//   - "$from_start": true: search from the trace's beginning instead of the cursor;
//   - "$stderr": "text" (alone on its line): the run's error output contains the text.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace qb::test {

// The trace keeps its key order (ordered_json) so reports read like the trace file.
// One message per failed line (its number, the assertion, why, and the trace around the cursor).
// After a failed search the rest is not checked: the cursor would be wrong.
std::vector<std::string> checkExpectations(std::string_view expectText,
                                           const std::vector<nlohmann::ordered_json>& trace,
                                           std::string_view errorOutput);

}  // namespace qb::test
