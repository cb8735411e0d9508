/*
 * Sends each line to two independent outputs: stderr unless quiet, and the trace if one is set.
 */
#include "platform/engine/Log.h"

#include <cstdio>

#include "platform/engine/Trace.h"

namespace qb {

void Log::write(std::string_view line) {
    // A string_view need not be null-terminated, so the length is passed along.
    if (!quiet_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (trace_) trace_->event("log").str("value", line);
}

void Log::error(std::string_view line) {
    if (!quiet_) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(line.size()), line.data());
    if (trace_) trace_->event("error").str("value", line);
}

}  // namespace qb
