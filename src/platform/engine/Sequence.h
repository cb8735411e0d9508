#pragma once
// Timed sequences: C++20 coroutines owned by a component, started and stopped by name.
//
//   Sequence Foo::Blink() { for (;;) { show(); co_await seconds(0.5f); hide(); co_await nextFrame(); } }
//   startSequence("Blink", Blink());
//
// A started sequence runs at once up to its first wait. Waits never end in the frame they began.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace qb {

class Scheduler;

enum class WaitKind : uint8_t { None, Seconds, UnscaledSeconds, Frame };

class Sequence {
public:
    struct promise_type {
        // A declared constructor keeps g++ 12 from aggregate-initialising the promise from the
        // coroutine's own arguments.
        promise_type() = default;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from a pool of their own: blinking, waving and timing sequences start all
        // through play, and a steady frame must not allocate.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Scheduler* scheduler = nullptr;
        WaitKind wait = WaitKind::None;
        double due = 0;
        int64_t frame = 0;
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Scaled game seconds: stands still while the time scale is 0.
inline WaitAwaiter seconds(double s) {
    return {WaitKind::Seconds, s};
}
// Real seconds, independent of the time scale.
inline WaitAwaiter unscaledSeconds(double s) {
    return {WaitKind::UnscaledSeconds, s};
}
// Resumes in the next frame, whatever the time scale.
inline WaitAwaiter nextFrame() {
    return {WaitKind::Frame, 0};
}

}  // namespace qb
