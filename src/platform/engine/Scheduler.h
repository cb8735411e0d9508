#pragma once
// Runs the scene's timed sequences and delayed calls, in the order they were started.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Sequence.h"

namespace qb {

class Component;
class Time;
struct OpInfo;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the sequence's body up to its first wait.
    void start(Component& owner, std::string_view name, Sequence seq);
    // Marks every running sequence of that name on the owner; none of them resumes again.
    void stop(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    bool isRunning(const Component& owner, std::string_view name) const;

    void invoke(Component& owner, const OpInfo& op, double delaySeconds);
    void cancelInvoke(const Component& owner);
    void cancelInvoke(const Component& owner, std::string_view opName);
    bool isInvoking(const Component& owner, std::string_view opName) const;

    // Resumes what is due this frame; new entries started meanwhile wait for the next frame.
    void run();
    // Drops every entry of a component that is going away (no coroutine may be running).
    void forget(const Component& owner);

    const Time& time() const { return time_; }
    size_t pending() const { return entries_.size(); }

private:
    struct Entry {
        Component* owner;
        std::string name;
        Sequence::Handle handle;  // empty for a delayed call
        const OpInfo* op;
        double due;     // delayed calls: scaled time
        int64_t frame;  // delayed calls: the frame they were made in, never the one they run in
        bool stopped;
    };
    bool due(const Entry& e) const;
    void resume(size_t index);
    void compact();
    void destroy(Entry& e);

    // Something was started, invoked or stopped: the next run looks at every entry.
    void stir() { stirred_ = true; }

    const Time& time_;
    std::vector<Entry> entries_;
    bool needsCompact_ = false;
    // Until scaled time reaches this, and nothing stirred, nothing is due: the last run left every
    // entry waiting on scaled time, the earliest until then. A steady frame of a level with a
    // dozen timers then skips them all.
    double quietUntil_ = -std::numeric_limits<double>::infinity();
    bool stirred_ = false;
};

}  // namespace qb
