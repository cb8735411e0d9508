#include "platform/engine/Sequence.h"

#include <new>

#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"

namespace qb {

namespace {

// Freed frames by size, in steps of kFrameStep bytes up to kLargestPooled; larger ones (none the game
// has) go to the heap. The pool holds what the busiest moment needed. Under AddressSanitizer every
// frame is its own allocation, so a use after the end is still caught.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kLargestPooled = 4096;
constexpr std::size_t kBuckets = kLargestPooled / kFrameStep;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

struct FreeFrame {
    FreeFrame* next;
};

// Kept until the process ends: a sequence destroyed late in a static's teardown still has somewhere
// to go.
struct FramePool {
    FreeFrame* free[kBuckets] = {};
};

thread_local FramePool gFrames;

std::size_t bucketOf(std::size_t size) {
    return (size + kFrameStep - 1) / kFrameStep - 1;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    if (!kPooled || size > kLargestPooled) return ::operator new(size);
    const std::size_t b = bucketOf(size);
    if (FreeFrame* f = gFrames.free[b]) {
        gFrames.free[b] = f->next;
        return f;
    }
    return ::operator new((b + 1) * kFrameStep);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!kPooled || size > kLargestPooled) return ::operator delete(frame);
    const std::size_t b = bucketOf(size);
    gFrames.free[b] = new (frame) FreeFrame{gFrames.free[b]};
}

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
