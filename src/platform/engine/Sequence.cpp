/*
 * Frees coroutines that no scheduler took over, and records at each wait the frame and time that
 * Scheduler::due() checks.
 */
#include "platform/engine/Sequence.h"

#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"

namespace qb {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

void WaitAwaiter::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    const Time& t = p.scheduler->time();
    p.wait = kind;
    p.frame = t.frameCount();
    // seconds(0.5) at scaled time 10 gives 10.5; for nextFrame() only the frame counts.
    p.due = (kind == WaitKind::UnscaledSeconds ? t.unscaledTime() : t.time()) + seconds;
}

}  // namespace qb
