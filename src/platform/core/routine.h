#pragma once
// Timed routines as C++20 coroutines. A routine is a function returning Routine that
// co_awaits the waits below:
//
//     Routine Blinker::blink() {
//         while (true) {
//             co_await WaitSeconds(0.5f);     // scaled game time
//             toggle();
//             co_await nextFrame();
//         }
//     }
//     startRoutine(blink());
//
// A started routine runs at once up to its first wait and is then resumed by the frame
// loop after the frame hooks, on the first frame its wait is over. It belongs to the
// component that started it and is destroyed when that component is disabled or
// destroyed. Awaiting another Routine runs it nested and continues when it ends.
// Coroutine lambdas must not capture: the lambda object dies before the routine does.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace gridlock {

class Component;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, Condition };
    Kind kind = Kind::None;
    std::uint64_t frame = 0;  // frame in which the wait began; every wait lasts past it
    double until = 0.0;       // for the timed waits
    const std::function<bool()>* condition = nullptr;  // lives in the awaiting frame
};

// Shared by all nested frames of one started routine.
struct RoutineState {
    RoutineWait wait;
    std::coroutine_handle<> leaf;  // the innermost frame, which the scheduler resumes
};

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // co_await on a routine runs it nested.
    struct NestedAwaiter;
    NestedAwaiter operator co_await() && noexcept;

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        promise_type& p = child.handle_.promise();
        p.state = parent.promise().state;
        p.continuation = parent;
        p.state->leaf = child.handle_;
        return child.handle_;
    }
    void await_resume() const noexcept {}
};

inline Routine::NestedAwaiter Routine::operator co_await() && noexcept {
    return NestedAwaiter{std::move(*this)};
}

// Identifies one started routine; stopping an id that has ended does nothing.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

namespace detail {
void beginWait(RoutineState* state, std::coroutine_handle<> h, RoutineWait wait);
std::uint64_t currentFrame();
double currentTime();
double currentRealTime();
}  // namespace detail

// Waits until the next frame's routine pass.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        detail::beginWait(h.promise().state, h,
                          {RoutineWait::Kind::NextFrame, detail::currentFrame(), 0.0, nullptr});
    }
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter nextFrame() {
    return {};
}

// Waits the given seconds of scaled game time (at least one frame).
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        detail::beginWait(h.promise().state, h,
                          {RoutineWait::Kind::ScaledSeconds, detail::currentFrame(),
                           detail::currentTime() + seconds, nullptr});
    }
    void await_resume() const noexcept {}
};

// Waits the given seconds of real (wall-clock) time, whatever the time scale.
struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        detail::beginWait(h.promise().state, h,
                          {RoutineWait::Kind::RealSeconds, detail::currentFrame(),
                           detail::currentRealTime() + seconds, nullptr});
    }
    void await_resume() const noexcept {}
};

// Waits until the condition holds, testing it once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        detail::beginWait(h.promise().state, h,
                          {RoutineWait::Kind::Condition, detail::currentFrame(), 0.0, &condition});
    }
    void await_resume() const noexcept {}
};

}  // namespace gridlock
