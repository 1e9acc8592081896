#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/CoroutineSupport.h"

namespace engine {

/// Waits a routine can `co_await`. Game-time waits stand still while the time scale is 0.
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
/// Resumes in the next frame's routine pass.
struct NextFrame {};
/// Resumes after this frame has been rendered.
struct EndOfFrame {};

enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, EndOfFrame, Routine };

/// A deferred routine: a C++20 coroutine started on a component with StartCoroutine.
///     Coroutine Blink() { co_await WaitForSeconds{0.5f}; ... }
class Coroutine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double wakeTime = 0.0;          // game or real time at which a timed wait ends
        uint64_t wakeFrame = 0;         // frame in which a NextFrame wait ends
        coro::coroutine_handle<promise_type> waitingOn;  // a nested routine this one waits for
        coro::coroutine_handle<promise_type> parent;     // set on a nested routine
        std::exception_ptr error;

        Coroutine get_return_object() { return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        coro::suspend_always await_transform(WaitForSeconds wait);
        coro::suspend_always await_transform(WaitForSecondsRealtime wait);
        coro::suspend_always await_transform(NextFrame);
        coro::suspend_always await_transform(EndOfFrame);
        /// Waits for a nested routine to finish; it starts at once.
        struct NestedAwaiter {
            bool finished;
            bool await_ready() const noexcept { return finished; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        NestedAwaiter await_transform(Coroutine&& nested);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle handle) : _handle(handle) {}
    Coroutine(Coroutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    ~Coroutine() {
        if (_handle) _handle.destroy();
    }
    /// Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    Handle _handle;
};

/// Identifies a started routine, to stop it. Zero is no routine.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
