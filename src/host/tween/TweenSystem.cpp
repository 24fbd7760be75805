/*
 * Steps the registered tweens once per frame and carries out kills and lookups. Update picks
 * scaled or unscaled time for each tween and calls Advance, which waits out the delay, captures
 * the start, finishes whole loops and applies the eased progress. Ending a tween only changes
 * state in the shared core; its entry leaves the list after the loop in Update, so indexes and
 * references hold while callbacks run. Tweens added during that loop wait in pending_ until it is
 * over.
 */
#include "host/tween/TweenSystem.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/GameObject.h"

namespace mm {
namespace {
// Float frame times summed in double land a hair off whole durations.
constexpr double TimeEpsilon = 1e-6;
}  // namespace

TweenSystem& TweenSystem::Get() {
    return Engine::Get().GetSystem<TweenSystem>(Order);
}

TweenSystem* TweenSystem::Find() {
    // Exists() is tested first so that a lookup does not reach for the engine when there is none.
    return Engine::Exists() ? Engine::Get().FindSystem<TweenSystem>() : nullptr;
}

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) {
    tween->createdFrame = Engine::Get().frameCount();
    if (updating_) {
        pending_.push_back(std::move(tween));
    } else {
        tweens_.push_back(std::move(tween));
    }
}

// Odd Yoyo loops mirror the progress before easing, so the way back retraces the same curve: loop
// 1 at progress 0.25 evaluates 0.75, and at progress 1 it is back at the start.
void TweenSystem::ApplyAt(TweenCore& t, float progress, int loop) {
    const bool forward = t.loopType != LoopType::Yoyo || loop % 2 == 0;
    const float p = forward ? progress : 1.0f - progress;
    t.Apply(Easing::Evaluate(t.ease, p), loop);
}

void TweenSystem::Advance(TweenCore& t, double dt) {
    if (!t.Active() || t.paused) return;
    if (t.delayElapsed < t.delay) {
        t.delayElapsed += dt;
        if (t.delayElapsed < t.delay - TimeEpsilon) return;
        // The part of the step beyond the delay goes to the tween: with a delay of 0.5, 0.45
        // already waited and a step of 0.1, it starts with 0.05.
        dt = t.delayElapsed - t.delay;
        t.delayElapsed = t.delay;
    }
    if (!t.started) {
        t.started = true;
        t.Capture();
        if (t.onStart) t.onStart();
        // onStart may have killed the tween or destroyed its target, and then no value may be
        // written.
        if (!t.Active()) return;
    }
    t.elapsed += dt;
    const double duration = t.duration;
    // Finish as many loops as this step covers (a zero-length tween finishes one loop per frame).
    while (duration <= 0.0 || t.elapsed >= duration - TimeEpsilon) {
        // Apply counts loops from 0, so the index is taken before the increment; callbacks already
        // see this loop counted.
        const int loop = t.completedLoops;
        ++t.completedLoops;
        const bool more = t.loops < 0 || t.completedLoops < t.loops;
        ApplyAt(t, 1.0f, loop);
        if (!more) {
            // Set before the callbacks, so a Kill made from one of them returns early. onKill is
            // not raised on this path.
            t.completed = true;
            if (t.onUpdate) t.onUpdate();
            if (t.onStepComplete) t.onStepComplete();
            if (t.onComplete) t.onComplete();
            return;
        }
        if (t.onStepComplete) t.onStepComplete();
        if (!t.Active()) return;
        // Leaves after one loop; otherwise an endless zero-length tween would keep this while
        // running forever.
        if (duration <= 0.0) {
            t.elapsed = 0.0;
            if (t.onUpdate) t.onUpdate();
            return;
        }
        // The surplus carries over: with a duration of 0.5 and 1.2 elapsed, two loops finish and
        // 0.2 remains, a progress of 0.4. The max covers a loop that ended within TimeEpsilon
        // short of its duration.
        t.elapsed = std::max(0.0, t.elapsed - duration);
    }
    ApplyAt(t, static_cast<float>(t.elapsed / duration), t.completedLoops);
    if (t.onUpdate) t.onUpdate();
}

void TweenSystem::Kill(TweenCore& t, bool complete) {
    if (!t.Active()) return;
    if (complete && !t.TargetGone()) {
        // A tween still in its delay has no start yet, and relative or from ends depend on it.
        // onStart is not raised here.
        if (!t.started) {
            t.started = true;
            t.Capture();
        }
        // An endless tween completes the loop it is in.
        const int last = t.loops < 0 ? t.completedLoops : std::max(0, t.loops - 1);
        // The index of the last loop decides where it lands: two Yoyo loops give last = 1, which
        // ends back at the start.
        ApplyAt(t, 1.0f, last);
        t.completed = true;
        if (t.onComplete) t.onComplete();
        if (t.onKill) t.onKill();
        return;
    }
    t.killed = true;
    if (t.onKill) t.onKill();
}

int TweenSystem::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    for (auto* list : {&tweens_, &pending_}) {
        // Callbacks may add tweens: walk by index over a stable snapshot.
        const std::vector<std::shared_ptr<TweenCore>> snapshot = *list;
        for (const auto& t : snapshot) {
            // Active is tested at each turn because a callback from an earlier kill may already
            // have ended this one.
            if (!t->Active() || (t->target != target && t->owner != target)) continue;
            Kill(*t, complete);
            ++n;
        }
    }
    return n;
}

bool TweenSystem::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const auto* list : {&tweens_, &pending_})
        for (const auto& t : *list)
            if (t->Active() && (t->target == target || t->owner == target)) return true;
    return false;
}

int TweenSystem::KillAll(bool complete) {
    int n = 0;
    for (auto* list : {&tweens_, &pending_}) {
        const std::vector<std::shared_ptr<TweenCore>> snapshot = *list;
        for (const auto& t : snapshot) {
            if (!t->Active()) continue;
            Kill(*t, complete);
            ++n;
        }
    }
    return n;
}

int TweenSystem::KillById(const std::string& id, bool complete) {
    int n = 0;
    for (auto* list : {&tweens_, &pending_}) {
        const std::vector<std::shared_ptr<TweenCore>> snapshot = *list;
        for (const auto& t : snapshot) {
            if (!t->Active() || t->id != id) continue;
            Kill(*t, complete);
            ++n;
        }
    }
    return n;
}

int TweenSystem::ActiveCount() const {
    int n = 0;
    for (const auto* list : {&tweens_, &pending_})
        for (const auto& t : *list)
            if (t->Active()) ++n;
    return n;
}

void TweenSystem::Update() {
    const Engine& engine = Engine::Get();
    const double scaled = engine.deltaTime();
    const double unscaled = engine.unscaledDeltaTime();
    const long frame = engine.frameCount();
    updating_ = true;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        TweenCore& t = *tweens_[i];
        if (!t.Active() || t.paused || t.createdFrame == frame) continue;
        Advance(t, t.unscaledTime ? unscaled : scaled);
    }
    updating_ = false;
    // Also removes tweens whose target has gone, for which no callback is run.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return !t->Active(); });
    for (auto& t : pending_)
        tweens_.push_back(std::move(t));
    pending_.clear();
}

}  // namespace mm
