#pragma once
// Routines: C++20 coroutines that run across frames. A routine is started on a component and waits with
//   co_await WaitFrame{};            // the next frame
//   co_await WaitSeconds{2.0f};      // game seconds (scaled time)
//   co_await WaitRealSeconds{1.0f};  // unscaled seconds
//   co_await WaitUntil{[&] { return ready; }};
//   co_await WaitWhile{[&] { return busy; }};
//   co_await OtherRoutine();         // runs a nested routine to its end
//   co_await handle;                 // waits until a routine started elsewhere has ended
// Waiting routines resume once per frame, after Update.

#include <coroutine>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "host/BlockPool.h"

namespace mm {

class Component;
struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* root = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the block pool: routines started in play (a passer-by setting off) allocate
        // nothing once one of their size has run.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            BlockPool::Release(frame, size);
        }
    };

    // Awaiting a routine from a routine runs it nested, as part of the awaiting routine.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent);
        void await_resume() {}
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(h_); }
    Handle raw() const { return h_; }
    NestedAwaiter operator co_await() && { return NestedAwaiter{h_}; }

private:
    Handle h_;
};

// Observes a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    // True while the routine has neither ended nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<RoutineState>& State() const { return state_; }

    struct Awaiter {
        std::weak_ptr<RoutineState> target;
        bool await_ready() const;
        void await_suspend(Routine::Handle h) const;
        void await_resume() const {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::weak_ptr<RoutineState> state_;
};

// --- wait kinds ---
struct WaitFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
struct WaitRealSeconds {
    float seconds = 0.0f;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
// A condition for WaitUntil / WaitWhile, kept without owning anything: g++ 12 destroys the temporaries of a
// co_await expression twice, so a condition object that owns resources (a std::function, a lambda capturing
// a shared_ptr or a string by value) must not be created inside the co_await. A lambda written in place may
// capture by reference, plain pointers and plain values (it is copied in); a named callable (a lambda or
// std::function variable of the routine) is referred to and must outlive the wait.
class RoutineCondition {
public:
    static constexpr std::size_t InlineBytes = 48;

    // Implicit, because awaiters are written WaitUntil{...}; the constraint keeps copies and moves of a
    // condition on their own constructors.
    // NOLINTBEGIN(google-explicit-constructor,bugprone-forwarding-reference-overload)
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, RoutineCondition>) RoutineCondition(F&& f) {
        // NOLINTEND(google-explicit-constructor,bugprone-forwarding-reference-overload)
        using Fn = std::remove_cvref_t<F>;
        if constexpr (std::is_lvalue_reference_v<F>) {
            target_ = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
            call_ = [](const RoutineCondition& self) {
                return static_cast<bool>((*static_cast<Fn*>(self.target_))());
            };
        } else {
            static_assert(
                std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>,
                "a condition written inside co_await may only capture references, pointers and plain "
                "values; name it first (auto ready = [...]{...}; co_await WaitUntil{ready};)");
            static_assert(sizeof(Fn) <= InlineBytes && alignof(Fn) <= alignof(std::max_align_t),
                          "condition captures too much; name it first");
            ::new (static_cast<void*>(inline_)) Fn(std::forward<F>(f));
            call_ = [](const RoutineCondition& self) {
                auto* fn = std::launder(reinterpret_cast<Fn*>(const_cast<unsigned char*>(self.inline_)));
                return static_cast<bool>((*fn)());
            };
        }
    }
    RoutineCondition() = default;

    bool operator()() const { return call_ ? call_(*this) : true; }
    explicit operator bool() const { return call_ != nullptr; }

private:
    alignas(std::max_align_t) unsigned char inline_[InlineBytes] = {};
    void* target_ = nullptr;
    bool (*call_)(const RoutineCondition&) = nullptr;
};

// Goes on at once when the condition already holds, otherwise in the first later frame in which it holds.
struct WaitUntil {
    RoutineCondition condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
struct WaitWhile {
    RoutineCondition condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

enum class RoutineWait { None, Frame, Seconds, RealSeconds, Until, While, Routine };

struct RoutineState {
    Routine top;
    std::coroutine_handle<> leaf;
    const Component* owner = nullptr;
    std::weak_ptr<char> ownerLife;
    RoutineWait wait = RoutineWait::None;
    long suspendFrame = 0;
    double resumeAt = 0.0;
    RoutineCondition condition;
    std::weak_ptr<RoutineState> awaited;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

// The clock the routines read: game time, unscaled time and the frame number.
struct RoutineClock {
    double time = 0.0;
    double realTime = 0.0;
    long frame = 0;
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    // Starts a routine for owner (may be nullptr for free routines) and runs it up to its first wait.
    RoutineHandle Start(const Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopOwner(const Component* owner);
    void StopAll();
    // Resumes the routines whose wait is over.
    void Tick(const RoutineClock& clock);
    void SetClock(const RoutineClock& clock) { clock_ = clock; }
    const RoutineClock& Clock() const { return clock_; }
    std::size_t RunningCount() const;

    // The scheduler of the running engine (waits read its clock).
    static RoutineScheduler* Current();
    static void SetCurrent(RoutineScheduler* s);

private:
    bool Ready(RoutineState& s) const;
    void Resume(RoutineState& s);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> states_;
    // The room of the last finished list, kept so that routines ending in play allocate nothing.
    std::vector<std::shared_ptr<RoutineState>> finishedSpare_;
    RoutineClock clock_;
    bool ticking_ = false;
};

}  // namespace mm
