/*
 * Walks the expectation lines in order over the list of trace events, keeping a cursor on the last
 * event found. parse() splits a line into plain keys, compared by same(), and $ options, which
 * choose one of four checks: error output, count, absence or search. Only a successful search
 * moves the cursor. A malformed line or a failed search ends the walk; the other failures are
 * collected and the walk goes on.
 */
#include "TraceExpectations.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qb::test {

namespace {

using json = nlohmann::ordered_json;

// An absolute difference, whatever the size of the numbers: against 1 in the trace, 1.00005 passes
// and 1.001 fails.
constexpr double kNumberTolerance = 1e-4;
// With the cursor on event 11, a report shows events 8 to 17.
constexpr long kContextBefore = 3, kContextAfter = 6;

// Not symmetric: keys that only "got" has are ignored, at any depth, while arrays must agree in
// length and order. Numbers are compared as doubles, so 1 equals 1.0.
bool same(const json& want, const json& got) {
    if (want.is_number() && got.is_number())
        return std::abs(want.get<double>() - got.get<double>()) <= kNumberTolerance;
    if (want.is_object()) {
        if (!got.is_object()) return false;
        for (auto it = want.begin(); it != want.end(); ++it) {
            auto g = got.find(it.key());
            if (g == got.end() || !same(*it, *g)) return false;
        }
        return true;
    }
    if (want.is_array()) {
        if (!got.is_array() || got.size() != want.size()) return false;
        for (size_t i = 0; i < want.size(); ++i)
            if (!same(want[i], got[i])) return false;
        return true;
    }
    // Strings, booleans, nulls and values of different kinds end here; a number never equals a
    // string.
    return want == got;
}

struct Range {
    double lo, hi;
    // Both ends belong to the range, so [120,120] accepts exactly 120. An event without the key,
    // or with something other than a number there, is outside.
    bool holds(const json& event, const char* key) const {
        auto v = event.find(key);
        return v != event.end() && v->is_number() && v->get<double>() >= lo && v->get<double>() <= hi;
    }
};

struct Assertion {
    // Starts as an empty object, not null, so a line with options alone matches every event that
    // is an object.
    json plain = json::object();
    // Unset means no limit.
    std::optional<Range> t, f;
    std::optional<long> count;
    bool absent = false;
    bool fromStart = false;
    std::optional<std::string> stderrText;

    bool matches(const json& event) const { return same(plain, event); }
    // Kept apart from matches() because a search first picks an event by its plain keys and only
    // then judges the range.
    bool inRanges(const json& event) const {
        return (!t || t->holds(event, "t")) && (!f || f->holds(event, "f"));
    }
};

std::optional<Range> range(const json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    return Range{v[0].get<double>(), v[1].get<double>()};
}

// The assertion on a line, or the problem with the line.
std::optional<std::string> parse(std::string_view text, Assertion& a) {
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return "not a JSON object";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = *it;
        // A key without a leading $ is event data, even an empty one.
        if (k.empty() || k[0] != '$') {
            a.plain[k] = v;
        } else if (k == "$t" || k == "$f") {
            auto r = range(v);
            if (!r) return k + " must be [lo, hi]";
            (k == "$t" ? a.t : a.f) = r;
        } else if (k == "$count") {
            if (!v.is_number_unsigned()) return "$count must be a whole number";
            a.count = v.get<long>();
        } else if (k == "$absent" || k == "$from_start") {
            // false is accepted and means the same as leaving the option out.
            if (!v.is_boolean()) return k + " must be true or false";
            (k == "$absent" ? a.absent : a.fromStart) = v.get<bool>();
        } else if (k == "$stderr") {
            // Testing the size of the whole object catches a second key whether it stands before
            // or after this one.
            if (!v.is_string() || j.size() != 1) return "$stderr takes a string and stands alone";
            a.stderrText = v.get<std::string>();
        } else {
            return "unknown option " + k;
        }
    }
    // Tested after the loop because the two options may come in either order.
    if (a.count && a.absent) return "$count and $absent do not mix";
    return std::nullopt;
}

// The cursor is an index from 0, while the report counts from 1. Before the first match it is -1:
// the heading says event 0, no line is marked, and the window holds the first six events.
std::string around(const std::vector<json>& trace, long cursor) {
    std::string out = "  trace around the cursor (event " + std::to_string(cursor + 1) + " of " +
                      std::to_string(trace.size()) + "):\n";
    const long first = std::max(0L, cursor - kContextBefore);
    const long last = std::min(static_cast<long>(trace.size()) - 1, cursor + kContextAfter);
    for (long i = first; i <= last; ++i)
        out += (i == cursor ? "  > " : "    ") + std::to_string(i + 1) + ": " + trace[i].dump() + "\n";
    if (trace.empty()) out += "    (no events)\n";
    return out;
}

}  // namespace

std::vector<std::string> checkExpectations(std::string_view expectText, const std::vector<json>& trace,
                                           std::string_view errorOutput) {
    std::vector<std::string> failures;
    long cursor = -1;  // the event the last search matched
    size_t lineNo = 0;
    for (size_t start = 0; start < expectText.size();) {
        // For a last line without a newline, find() gives npos, the largest size_t, and min() cuts
        // it to the text's size. start then passes the end and the loop stops.
        size_t end = std::min(expectText.find('\n', start), expectText.size());
        std::string_view line = expectText.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so reports give the line number an editor shows.
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        const std::string head = "expect.jsonl:" + std::to_string(lineNo) + ": " + std::string(line) + "\n  ";
        Assertion a;
        if (auto problem = parse(line, a)) {
            failures.push_back(head + *problem);
            // Nobody can tell where this line would have put the cursor, so the lines after it are
            // not judged.
            break;
        }
        if (a.stderrText) {
            if (errorOutput.find(*a.stderrText) == std::string_view::npos)
                failures.push_back(head + "the error output lacks it; it was:\n" + std::string(errorOutput));
            continue;
        }
        // Signed, because it is compared with positions worked out from a cursor that may be -1.
        const long n = static_cast<long>(trace.size());
        // Scans the whole trace, so neither the cursor nor $from_start changes the result.
        if (a.count) {
            long seen = std::count_if(trace.begin(), trace.end(),
                                      [&](const json& e) { return a.matches(e) && a.inRanges(e); });
            if (seen != *a.count)
                failures.push_back(head + std::to_string(seen) + " events match\n" + around(trace, cursor));
            continue;
        }
        long from = a.fromStart ? 0 : cursor + 1;
        // Reports only the first offending event. The inner break leaves just this scan, and since
        // the cursor has not moved, the next line can still be checked.
        if (a.absent) {
            for (long i = from; i < n; ++i)
                if (a.matches(trace[i]) && a.inRanges(trace[i])) {
                    failures.push_back(head + "event " + std::to_string(i + 1) + " matches\n" +
                                       around(trace, i));
                    break;
                }
            continue;
        }
        // Ranges are left out of the search on purpose: the first event with the right keys is the
        // one judged.
        long found = from;
        while (found < n && !a.matches(trace[found])) ++found;
        if (found == n) {
            failures.push_back(head + "no such event " + (a.fromStart ? "in the trace" : "after the cursor") +
                               "\n" + around(trace, cursor));
            break;
        }
        // For {"ev":"text","$t":[0.5,1.5]} and text events at 0.016667 and 1, the first is picked
        // and the line fails, although the second would fit.
        if (!a.inRanges(trace[found])) {
            failures.push_back(head + "the first matching event lies outside the $t/$f range\n" +
                               around(trace, found));
            break;
        }
        // The next search starts one event later, so two lines in a row cannot share an event.
        // After $from_start the cursor may also move back.
        cursor = found;
    }
    return failures;
}

}  // namespace qb::test
