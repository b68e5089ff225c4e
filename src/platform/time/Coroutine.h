#pragma once
// Resumable routines in the style the game logic expects:
//   rl::Coroutine blink(Light* l) { for (;;) { l->toggle(); co_await rl::WaitForSeconds{0.5f}; } }
//   scheduler.startCoroutine(this, blink(light));
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "platform/time/Time.h"

namespace rl {

// Scaled game time; does not resume while the time scale is 0.
struct WaitForSeconds {
    float seconds;
};
// Real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
};
// Resumes on the next frame.
struct WaitForFrame {};
// Resumes on the first frame the predicate holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
};

class Coroutine {
public:
    enum class WaitKind { None, Frame, Scaled, Realtime, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float remaining = 0;
        int suspendedFrame = 0;  // waits count from the end of the frame they were asked in
        std::function<bool()> until;

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w) { return suspendFor(WaitKind::Scaled, w.seconds); }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            return suspendFor(WaitKind::Realtime, w.seconds);
        }
        std::suspend_always await_transform(WaitForFrame) { return suspendFor(WaitKind::Frame, 0); }
        std::suspend_always await_transform(WaitUntil w) {
            until = std::move(w.predicate);
            return suspendFor(WaitKind::Until, 0);
        }

    private:
        std::suspend_always suspendFor(WaitKind kind, float seconds) {
            wait = kind;
            remaining = seconds;
            suspendedFrame = Time::frameCount();
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace rl
