// routine.h -- routines: C++20 coroutines started on a host component and resumed
// between frames by its scene.
//
//   engine::Routine Blink(engine::Handle<engine::SceneObject> target) {
//       co_await engine::WaitForSeconds(0.5f);
//       if (auto* o = target.Get()) o->SetActive(false);
//   }
//   RoutineHandle h = component.StartRoutine(Blink(obj));
//
// A routine runs at once up to its first co_await. Waits: WaitForSeconds (scaled game
// time, stands still at time scale 0), WaitForSecondsRealtime, NextFrame,
// WaitForFixedStep, WaitUntil / WaitWhile (checked once per frame), another routine
// (co_await Child() runs it inline; co_await handle waits for a started one) and
// anything that gives a Wait (a tween's completion). Every wait suspends until a later
// frame at least. Parameters are taken by value: a routine outlives the call that made it.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
struct RoutineRecord;
struct RoutineState;
class RoutineScheduler;
}  // namespace detail

class RoutineHandle;
class Routine;
struct ChildAwaiter;

// What a routine can wait for. A plain value: copy it, keep it, share it (one wait
// object may be awaited by many routines; each wait starts when awaited).
class Wait {
public:
    enum class Kind { NextFrame, Seconds, RealSeconds, FixedStep, Until };

    Wait() = default;  // the next frame
    static Wait NextFrame() { return Wait(); }
    static Wait Seconds(float seconds) { return Wait(Kind::Seconds, seconds); }
    static Wait RealSeconds(float seconds) { return Wait(Kind::RealSeconds, seconds); }
    static Wait FixedStep() { return Wait(Kind::FixedStep, 0.0f); }
    // Resumes in the first later frame in which `condition` answers true.
    static Wait Until(std::function<bool()> condition);
    static Wait While(std::function<bool()> condition);

    Kind GetKind() const { return _kind; }
    // Seconds of a timed wait, 0 for the others.
    float Duration() const { return _seconds; }
    const std::function<bool()>& Condition() const { return _condition; }

private:
    Wait(Kind kind, float seconds) : _kind(kind), _seconds(seconds) {}
    Kind _kind = Kind::NextFrame;
    float _seconds = 0.0f;
    std::function<bool()> _condition;
};

inline Wait WaitForSeconds(float seconds) {
    return Wait::Seconds(seconds);
}
inline Wait WaitForSecondsRealtime(float seconds) {
    return Wait::RealSeconds(seconds);
}
inline Wait NextFrame() {
    return Wait::NextFrame();
}
inline Wait WaitForFixedStep() {
    return Wait::FixedStep();
}
inline Wait WaitUntil(std::function<bool()> condition) {
    return Wait::Until(std::move(condition));
}
inline Wait WaitWhile(std::function<bool()> condition) {
    return Wait::While(std::move(condition));
}

// The coroutine type of every routine. Owns its frame until started on a host.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineRecord* record = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        // co_await on a Wait (or anything convertible to one) inside a routine.
        struct WaitAwaiter {
            Wait wait;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> self);
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(Wait wait) { return WaitAwaiter{std::move(wait)}; }
        WaitAwaiter await_transform(const RoutineHandle& other);

        // co_await Child(): the child runs inline, the parent resumes when it ends.
        ChildAwaiter await_transform(Routine child);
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
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }

private:
    friend class Component;
    friend class Scene;
    friend struct ChildAwaiter;
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    void Reset() {
        if (_handle)
            _handle.destroy();
        _handle = {};
    }
    std::coroutine_handle<promise_type> Release() { return std::exchange(_handle, {}); }
    std::coroutine_handle<promise_type> _handle;
};

struct ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child._handle; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> self);
    void await_resume() const noexcept {}
};

inline ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    return ChildAwaiter{std::move(child)};
}

// A started routine. Copies share it; a default handle refers to nothing. Stop()
// runs none of its remaining code and destroys its frame (its locals are released).
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    void Stop();
    // A wait that ends in the first frame after this routine has ended.
    Wait Completion() const;
    bool operator==(const RoutineHandle& other) const { return _state == other._state; }

private:
    friend class Scene;
    friend struct detail::RoutineRecord;
    friend class detail::RoutineScheduler;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state)
        : _state(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> _state;
};

}  // namespace engine
