// Resumable routines: C++20 coroutines that wait a number of seconds of game time.
//
//     Routine Aiuto::hideLater() {
//         co_await waitSeconds(2.0f);   // resumed at step 4 of the frame that reaches t + 2 s
//         label->setEnabled(false);
//         co_await nextFrame();          // resumed at step 4 of the next frame
//     }
//     ...
//     startRoutine(hideLater());
//
// A routine runs at once up to its first wait, then belongs to the component that started it
// and dies with it. Member-function coroutines are the safe form; a lambda coroutine must not
// capture anything, since the lambda object is gone before the routine resumes.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace castelli {

class Routine {
  public:
    struct promise_type {
        enum class Wait { None, Seconds, NextFrame };
        Wait wait = Wait::None;
        float seconds = 0.0f;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    /// Whether this holds a coroutine.
    bool valid() const { return static_cast<bool>(handle_); }
    /// Gives up ownership of the coroutine frame (the engine takes it).
    Handle release() { return std::exchange(handle_, {}); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// What `co_await waitSeconds(s)` waits on.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// What `co_await nextFrame()` waits on.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::Wait::NextFrame;
    }
    void await_resume() const noexcept {}
};

/// Suspends the routine for `seconds` of game time (0 or less: until the next frame).
inline WaitSeconds waitSeconds(float seconds) {
    return WaitSeconds{seconds};
}
/// Suspends the routine until the next frame.
inline NextFrame nextFrame() {
    return NextFrame{};
}

/// Names a started routine so it can be stopped; 0 is no routine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

}  // namespace castelli
