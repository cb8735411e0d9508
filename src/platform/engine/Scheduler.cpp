#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

Scheduler::~Scheduler() {
    // Entry has no destructor that frees its handle, so suspended coroutines are destroyed here by
    // hand.
    for (Entry& e : entries_) destroy(e);
}

void Scheduler::destroy(Entry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
}

void Scheduler::start(Component& owner, std::string_view name, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return;
    h.promise().scheduler = this;
    stir();
    entries_.push_back({&owner, std::string(name), h, nullptr, 0, 0, false});
    resume(entries_.size() - 1);
}

void Scheduler::stop(const Component& owner, std::string_view name) {
    stir();
    for (Entry& e : entries_)
        if (e.owner == &owner && e.handle && e.name == name) e.stopped = true;
}

void Scheduler::stopAll(const Component& owner) {
    stir();
    for (Entry& e : entries_)
        if (e.owner == &owner && e.handle) e.stopped = true;
}

bool Scheduler::isRunning(const Component& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.owner == &owner && e.handle && !e.stopped && e.name == name;
    });
}

void Scheduler::invoke(Component& owner, const OpInfo& op, double delaySeconds) {
    stir();
    entries_.push_back({&owner, op.name, {}, &op, time_.time() + delaySeconds, time_.frameCount(), false});
}

void Scheduler::cancelInvoke(const Component& owner) {
    stir();
    for (Entry& e : entries_)
        if (e.owner == &owner && e.op) e.stopped = true;
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view opName) {
    stir();
    for (Entry& e : entries_)
        if (e.owner == &owner && e.op && e.name == opName) e.stopped = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view opName) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.owner == &owner && e.op && !e.stopped && e.name == opName;
    });
}

bool Scheduler::due(const Entry& e) const {
    if (!e.handle) return false;
    const auto& p = e.handle.promise();
    // Even seconds(0) waits for a later frame, so a loop around it cannot spin within one run().
    if (time_.frameCount() <= p.frame) return false;
    switch (p.wait) {
        case WaitKind::Frame:
            return true;
        case WaitKind::Seconds:
            return time_.reached(p.due);
        case WaitKind::UnscaledSeconds:
            return time_.reachedUnscaled(p.due);
        case WaitKind::None:
            return true;
    }
    return false;
}

void Scheduler::resume(size_t index) {
    Sequence::Handle h = entries_[index].handle;
    h.resume();
    // The body may have started more sequences: entries_ can have moved.
    if (h.done()) {
        // Flagged before the rethrow, so a failed sequence is never resumed again. The exception
        // reaches the caller of start() or run().
        entries_[index].stopped = true;
        needsCompact_ = true;
        if (auto err = h.promise().error) std::rethrow_exception(err);
    }
}

void Scheduler::run() {
    if (!stirred_ && !time_.reached(quietUntil_)) return;
    stirred_ = false;
    double quiet = std::numeric_limits<double>::infinity();
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.stopped) {
            needsCompact_ = true;
            continue;
        }
        if (e.op) {
            if (time_.frameCount() > e.frame && time_.reached(e.due)) {
                e.stopped = true;
                needsCompact_ = true;
                const OpInfo* op = e.op;
                op->invoke(*e.owner, {});
            }
        } else if (due(e)) {
            resume(i);
        }
        // What it waits on now; a resumed body may have moved the entries.
        const Entry& now = entries_[i];
        if (now.stopped || (!now.op && !now.handle)) continue;
        if (now.op)
            quiet = std::min(quiet, now.due);
        else if (now.handle.promise().wait == WaitKind::Seconds)
            quiet = std::min(quiet, now.handle.promise().due);
        else
            quiet = -std::numeric_limits<double>::infinity();
    }
    quietUntil_ = quiet;
    if (needsCompact_) compact();
}

void Scheduler::compact() {
    needsCompact_ = false;
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].stopped) {
            destroy(entries_[i]);
            continue;
        }
        // The move copies the handle, so slots past out may hold duplicates; resize() drops them
        // without destroying a coroutine. With the middle of three entries stopped, the third
        // moves to slot 1 and out ends at 2.
        if (out != i) entries_[out] = std::move(entries_[i]);
        ++out;
    }
    entries_.resize(out);
}

void Scheduler::forget(const Component& owner) {
    stir();
    bool any = false;
    for (Entry& e : entries_)
        if (e.owner == &owner) {
            e.stopped = true;
            any = true;
        }
    if (any) compact();
}

}  // namespace qb
