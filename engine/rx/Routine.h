#pragma once
// Per-frame routines written as C++20 coroutines on the Scheduler:
//
//   eng::Routine Blink(Light& light) {
//       for (int i = 0; i < 3; ++i) {
//           light.Toggle();
//           co_await eng::WaitSeconds(0.25);
//       }
//   }
//   _group.Add(eng::Scheduler::Current().Start(Blink(light)));
//
// A Routine does nothing until Scheduler::Start runs it to its first wait. It resumes in the update
// phase, after the timers and NextFrame callbacks. Disposing the handle from Start destroys the
// coroutine without resuming it (its locals are destroyed); a routine that returns frees itself.
// Only the waits below (and co_await on std::suspend_always, which waits one frame) may be awaited.

#include <coroutine>
#include <functional>
#include <utility>

#include "engine/rx/TimeClock.h"

namespace eng {

namespace detail {

/// What a suspended routine waits for; the scheduler turns it into a due frame or time.
struct RoutineWait {
    enum class Kind { Frames, Seconds, Until };
    Kind kind = Kind::Frames;
    int frames = 1;        ///< Frames to wait. [Limit: values below 1 wait one frame]
    double seconds = 0.0;  ///< Seconds on clock. [Limit: values below 0 wait as 0]
    TimeClock clock = TimeClock::Scaled;
    std::function<bool()> condition;  ///< Checked once per update phase from the next frame on.
};

}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::RoutineWait wait;

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // A routine behaves like any callback: what it throws leaves the scheduler phase.
        void unhandled_exception() { throw; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// A routine never started is destroyed without running.
    ~Routine() { Reset(); }

    /// True while it holds a coroutine that has not been handed to a scheduler.
    bool IsValid() const { return static_cast<bool>(_handle); }

private:
    friend class Scheduler;
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    void Reset() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }

    std::coroutine_handle<promise_type> _handle;
};

/// The awaitable of the waits below.
class RoutineWaiter {
public:
    explicit RoutineWaiter(detail::RoutineWait wait) : _wait(std::move(wait)) {}

    bool await_ready() const {
        return _wait.kind == detail::RoutineWait::Kind::Until && (!_wait.condition || _wait.condition());
    }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle) {
        handle.promise().wait = std::move(_wait);
    }
    void await_resume() const noexcept {}

private:
    detail::RoutineWait _wait;
};

/// Resumes frames frames later, in the update phase. [Limit: 0 or less waits one frame]
inline RoutineWaiter WaitFrames(int frames) {
    detail::RoutineWait wait;
    wait.frames = frames;
    return RoutineWaiter(std::move(wait));
}

/// Resumes in the update phase of the next frame.
inline RoutineWaiter NextFrame() {
    return WaitFrames(1);
}

/// Resumes in the first update phase at least seconds after now on clock; zero waits for a later
/// frame, never resumes in the same one.
inline RoutineWaiter WaitSeconds(double seconds, TimeClock clock = TimeClock::Scaled) {
    detail::RoutineWait wait;
    wait.kind = detail::RoutineWait::Kind::Seconds;
    wait.seconds = seconds;
    wait.clock = clock;
    return RoutineWaiter(std::move(wait));
}

/// Goes on at once when condition holds now, else resumes in the first update phase where it holds
/// (checked once per frame). An empty condition counts as holding.
inline RoutineWaiter WaitUntil(std::function<bool()> condition) {
    detail::RoutineWait wait;
    wait.kind = detail::RoutineWait::Kind::Until;
    wait.condition = std::move(condition);
    return RoutineWaiter(std::move(wait));
}

}  // namespace eng
