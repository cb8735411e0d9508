/*
 * Appends design events to a file held open for the object's lifetime and mirrors each one to the
 * trace. The constructor opens the file, designEvent() writes one line to it and the destructor
 * closes it. When the file cannot be opened, events still reach the trace.
 */
#include "platform/services/Analytics.h"

#include <chrono>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/Trace.h"

namespace qb {

Analytics::Analytics(const std::filesystem::path& dataDir, Log& log, Trace& trace)
    : log_(log), trace_(trace) {
    // With an error code a file system failure does not throw here; the fopen below then fails and
    // is logged.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::filesystem::path file = dataDir / "events.jsonl";
    file_ = std::fopen(file.c_str(), "a");
    if (!file_) log_.write("analytics: cannot append to " + file.string() + "; design events are not kept");
}

Analytics::~Analytics() {
    if (file_) std::fclose(file_);
}

void Analytics::designEvent(std::string_view value) {
    trace_.event("design").str("value", value);
    if (!file_) return;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    std::string line = "{\"type\":\"design\",\"value\":";
    // appendEscaped has to supply the quotes around the value, since neither literal beside it has
    // them.
    Trace::appendEscaped(line, value);
    line += ",\"unix_ms\":" + std::to_string(ms) + "}\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    // Flushed per event so a crash loses none that were sent.
    std::fflush(file_);
}

}  // namespace qb
