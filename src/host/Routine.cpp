/*
 * Runs coroutines across frames. Start runs a routine up to its first wait; the wait notes in the
 * routine's RoutineState what it waits for, and Tick later asks Ready and resumes the innermost
 * coroutine. Nested routines share the state of the outermost one, so a whole chain has a single
 * wait at a time. Stopping and ending only set flags; Compact destroys the frames afterwards.
 * Waits read the clock of the scheduler given to SetCurrent, not of the one that started them.
 */
#include "host/Routine.h"

#include <exception>
#include <string>

#include "host/Component.h"
#include "host/Log.h"
#include "host/Object.h"

namespace mm {
namespace {
RoutineScheduler* g_current = nullptr;

const RoutineClock& CurrentClock() {
    static const RoutineClock none;
    return g_current ? g_current->Clock() : none;
}

// Without a root nothing is recorded, so no scheduler would resume the coroutine.
void SuspendOn(Routine::Handle h, RoutineWait wait) {
    RoutineState* root = h.promise().root;
    if (!root) return;
    root->leaf = h;
    root->wait = wait;
    root->suspendFrame = CurrentClock().frame;
}
}  // namespace

// --- Routine ---

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A nested routine that ends passes control straight to its parent within the same frame. The
    // outermost one has no parent: it is marked done, and the no-op handle returns control to
    // Resume.
    if (p.continuation) {
        if (p.root) p.root->leaf = p.continuation;
        return p.continuation;
    }
    if (p.root) p.root->done = true;
    return std::noop_coroutine();
}

// The exception stops here and the routine then counts as ended, so a parent awaiting it carries
// on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) {
    promise_type& cp = child.promise();
    // The child inherits the root before its body starts, so that its own waits reach the
    // scheduler.
    cp.root = parent.promise().root;
    cp.continuation = parent;
    if (cp.root) {
        cp.root->leaf = child;
        cp.root->wait = RoutineWait::None;
    }
    return child;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// --- RoutineHandle ---

bool RoutineHandle::IsRunning() const {
    // The handle holds only a weak reference; a state already released by Compact counts as not
    // running.
    auto s = state_.lock();
    return s && !s->done && !s->stopped;
}

bool RoutineHandle::Awaiter::await_ready() const {
    return !RoutineHandle(target).IsRunning();
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
    SuspendOn(h, RoutineWait::Routine);
    if (RoutineState* root = h.promise().root) root->awaited = target;
}

// --- waits ---

void WaitFrame::await_suspend(Routine::Handle h) const {
    SuspendOn(h, RoutineWait::Frame);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    SuspendOn(h, RoutineWait::Seconds);
    // An absolute deadline: a 2 second wait begun at time 10 is over in the first later tick whose
    // time is at least 12.
    if (RoutineState* root = h.promise().root) root->resumeAt = CurrentClock().time + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    SuspendOn(h, RoutineWait::RealSeconds);
    if (RoutineState* root = h.promise().root) root->resumeAt = CurrentClock().realTime + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    SuspendOn(h, RoutineWait::Until);
    if (RoutineState* root = h.promise().root) root->condition = condition;
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    SuspendOn(h, RoutineWait::While);
    if (RoutineState* root = h.promise().root) root->condition = condition;
}

// --- RoutineScheduler ---

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    // Keeps CurrentClock from reading a destroyed scheduler.
    if (g_current == this) g_current = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() {
    return g_current;
}
void RoutineScheduler::SetCurrent(RoutineScheduler* s) {
    g_current = s;
}

RoutineHandle RoutineScheduler::Start(const Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>());
    state->owner = owner;
    // The weak token tells Ready that the owner is gone without touching the owner pointer.
    if (owner) state->ownerLife = static_cast<const Object*>(owner)->lifeToken();
    state->leaf = routine.raw();
    // Must be set before the first Resume. The raw pointer stays good while states_ grows, because
    // the state has its own heap block.
    routine.raw().promise().root = state.get();
    state->top = std::move(routine);
    states_.push_back(state);
    RoutineHandle handle(state);
    Resume(*state);
    return handle;
}

void RoutineScheduler::Resume(RoutineState& s) {
    s.wait = RoutineWait::None;
    s.condition = RoutineCondition();
    // While set, Ready refuses to resume the routine again and Compact leaves its frame alone,
    // even if the routine stops itself.
    s.running = true;
    s.leaf.resume();
    s.running = false;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.State().lock()) s->stopped = true;
}

void RoutineScheduler::StopOwner(const Component* owner) {
    for (auto& s : states_) {
        if (s->owner == owner) s->stopped = true;
    }
}

void RoutineScheduler::StopAll() {
    for (auto& s : states_)
        s->stopped = true;
    // Tick walks states_ by index, so the list must not shrink during a tick; Tick compacts at its
    // end anyway.
    if (!ticking_) Compact();
}

bool RoutineScheduler::Ready(RoutineState& s) const {
    if (s.done || s.stopped || s.running) return false;
    if (s.owner && s.ownerLife.expired()) {
        s.stopped = true;
        return false;
    }
    // A routine suspended in frame 7 is first considered in frame 8, so even a wait of zero
    // seconds lasts until the next frame.
    if (clock_.frame <= s.suspendFrame) return false;
    switch (s.wait) {
        case RoutineWait::None:
        case RoutineWait::Frame:
            return true;
        case RoutineWait::Seconds:
            return clock_.time >= s.resumeAt;
        case RoutineWait::RealSeconds:
            return clock_.realTime >= s.resumeAt;
        case RoutineWait::Until:
            return s.condition && s.condition();
        case RoutineWait::While:
            // An empty condition ends this wait at the next frame; WaitUntil takes one as already
            // met and does not suspend.
            return !s.condition || !s.condition();
        case RoutineWait::Routine:
            // If the awaited routine stands earlier in the list and ends in this tick, the waiter
            // goes on in the same tick.
            return !RoutineHandle(s.awaited).IsRunning();
    }
    return false;
}

void RoutineScheduler::Tick(const RoutineClock& clock) {
    clock_ = clock;
    ticking_ = true;
    // Routines started during this tick are only looked at from the next one.
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A plain pointer to the state, since a routine started inside Resume may reallocate
        // states_.
        RoutineState* s = states_[i].get();
        if (Ready(*s)) Resume(*s);
    }
    ticking_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    std::size_t out = 0;
    // A destructor below may end routines and compact again: that inner call finds no spare room.
    std::vector<std::shared_ptr<RoutineState>> finished;
    finished.swap(finishedSpare_);
    for (std::size_t i = 0; i < states_.size(); ++i) {
        auto& s = states_[i];
        if ((s->done || s->stopped) && !s->running) {
            finished.push_back(std::move(s));
        } else {
            if (out != i) states_[out] = std::move(s);
            ++out;
        }
    }
    states_.resize(out);
    // Frames are destroyed after the list is consistent: a local's destructor may start or stop routines.
    for (auto& s : finished)
        s->top = Routine();
    finished.clear();
    // An inner call may have left its own list here meanwhile; the one with more room is kept.
    if (finished.capacity() > finishedSpare_.capacity()) finishedSpare_.swap(finished);
}

// A routine whose owner is gone still counts until Ready marks it stopped.
std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (const auto& s : states_)
        n += (!s->done && !s->stopped) ? 1 : 0;
    return n;
}

}  // namespace mm
