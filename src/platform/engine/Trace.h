#pragma once
// JSON Lines trace of what a run did: one event a line, each with the frame, the unscaled time and
// the event name. Disabled unless opened or observed, so emitting costs a branch when nobody listens.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace qb {

class Trace {
public:
    class Line {
    public:
        Line& str(const char* key, std::string_view value);
        Line& num(const char* key, double value);
        Line& integer(const char* key, long long value);
        Line& boolean(const char* key, bool value);
        // A value already written as JSON (an array or object).
        Line& raw(const char* key, std::string_view json);
        ~Line();
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;

    private:
        friend class Trace;
        explicit Line(Trace* t) : trace_(t) {}
        Trace* trace_;
    };

    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Returns false when the file cannot be written.
    bool open(const std::string& path);
    // Writes into a string instead of a file (tests).
    void openMemory();
    const std::string& memory() const { return memory_; }
    bool enabled() const { return enabled_; }
    // Closes the file or memory; an observer stays.
    void close();
    // Hands the lines written so far to the system (no fsync): the engine does so every frame and
    // each error line goes at once, so a crash loses at most the frame it happened in.
    void flush();

    // Called with each finished line (no newline), with or without a file. The observer must not emit
    // trace events itself. An empty function removes it.
    using Observer = std::function<void(std::string_view line)>;
    void setObserver(Observer observer);

    void setClock(int64_t frame, double unscaledSeconds) {
        frame_ = frame;
        time_ = unscaledSeconds;
    }
    // Starts an event line; fields are added on the returned line, which is written when it ends.
    Line event(const char* ev);

    static void appendEscaped(std::string& out, std::string_view s);

private:
    void finish();
    void refreshEnabled() { enabled_ = file_ != nullptr || toMemory_ || observer_; }
    std::FILE* file_ = nullptr;
    Observer observer_;
    bool enabled_ = false;
    bool toMemory_ = false;
    bool flushLine_ = false;  // the line being written is an error
    std::string line_;
    std::string memory_;
    int64_t frame_ = 0;
    double time_ = 0;
};

}  // namespace qb
