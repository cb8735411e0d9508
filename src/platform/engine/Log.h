#pragma once
// The engine's diagnostic log: plain lines, no levels. Lines go to stderr (unless quiet, when a front
// shows them itself) and to the trace.
#include <string_view>

namespace qb {

class Trace;

class Log {
public:
    explicit Log(Trace* trace = nullptr) : trace_(trace) {}
    void setTrace(Trace* trace) { trace_ = trace; }
    void setQuiet(bool quiet) { quiet_ = quiet; }
    void write(std::string_view line);
    // Errors also go to the trace as `error` events.
    void error(std::string_view line);

private:
    Trace* trace_;
    bool quiet_ = false;
};

}  // namespace qb
