/*
 * Keeps named parameters and a current state, and moves between states when transitions allow it.
 * Set records each changed value and bumps a version number; Update advances the state and any
 * running fade, then calls EvaluateTransitions, which uses that version to skip searches that
 * cannot succeed. Play and CrossFade both go through Enter, which resets the timing and forces a
 * new search.
 */
#include "host/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/Engine.h"
#include "host/Log.h"

namespace mm {
namespace {
// Also stands in for lengths of 0 or less, so the divisions by state length in Update never meet a
// zero.
constexpr float DefaultStateLength = 1.0f;
}

Animator::Parameter& Animator::Set(const std::string& name, AnimatorParameterType type, float value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        // The frame -1 marks a parameter as never set, so its first Set counts as a change even
        // when the value is 0.
        it = parameters_.emplace(name, Parameter{type, 0.0f, -1}).first;
    } else if (it->second.type != type) {
        Log::Warning("Animator: parameter " + name + " changes its type");
        it->second.type = type;
    }
    Parameter& p = it->second;
    if (p.value != value || p.changedFrame < 0) {
        p.value = value;
        p.changedFrame = Engine::Exists() ? Engine::Get().frameCount() : 0;
        Changed();
        if (onParameterChanged) onParameterChanged(name);
    }
    // The reference stays valid even if the callback adds parameters, because unordered_map does
    // not move its elements when it grows.
    return p;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : &it->second;
}

void Animator::SetFloat(const std::string& name, float value) {
    Set(name, AnimatorParameterType::Float, value);
}
void Animator::SetInteger(const std::string& name, int value) {
    // Values share one float field, which holds whole numbers exactly only up to 16777216 in size.
    Set(name, AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::SetBool(const std::string& name, bool value) {
    Set(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void Animator::SetTrigger(const std::string& name) {
    // Setting a trigger that is already set still counts as a change.
    Parameter& p = Set(name, AnimatorParameterType::Trigger, 1.0f);
    p.changedFrame = Engine::Exists() ? Engine::Get().frameCount() : 0;
    Changed();
}
void Animator::ResetTrigger(const std::string& name) {
    Set(name, AnimatorParameterType::Trigger, 0.0f);
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name);
    return p ? p->value : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name);
    // A float parameter read this way is rounded and not cut off: 2.5 gives 3.
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->value != 0.0f;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Trigger && p->value != 0.0f;
}
bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = parameters_.find(std::string(name));
    if (it == parameters_.end() || it->second.type != AnimatorParameterType::Trigger ||
        it->second.value == 0.0f)
        return false;
    it->second.value = 0.0f;
    // Only the version moves here; changedFrame keeps the frame of the last recorded set.
    Changed();
    return true;
}
bool Animator::HasParameter(std::string_view name) const {
    return Find(name) != nullptr;
}
long Animator::ChangedFrame(std::string_view name) const {
    const Parameter* p = Find(name);
    return p ? p->changedFrame : -1;
}

void Animator::Enter(const std::string& state, float normalizedTime) {
    state_ = state;
    // The length is cached so that Update needs no map lookup each frame.
    stateLength_ = StateLength(state_);
    normalizedTime_ = normalizedTime;
    stateTime_ = 0.0f;
    // The last search was made for the state just left, so its result no longer counts.
    transitionsChecked_ = false;
    // Called last, so a handler sees the new state with its timing already in place.
    if (onStateEntered) onStateEntered(state_);
}

void Animator::Play(const std::string& state, float normalizedTime) {
    // The fade is cleared before Enter, so onStateEntered already finds no transition running.
    previous_.clear();
    previousTime_ = 0.0f;
    fadeLength_ = 0.0f;
    fadeElapsed_ = 0.0f;
    Enter(state, normalizedTime);
}

void Animator::Rebind() {
    for (auto& [name, p] : parameters_) {
        // Parameters keep their names and types. With the frame back at -1, the next set counts as
        // a change even if it writes 0.
        p.value = 0.0f;
        p.changedFrame = -1;
    }
    Changed();
    if (!defaultState_.empty()) {
        Play(defaultState_);
    } else {
        previous_.clear();
        state_.clear();
        fadeLength_ = 0.0f;
        fadeElapsed_ = 0.0f;
        transitionsChecked_ = false;
    }
}

void Animator::CrossFade(const std::string& state, float seconds, float normalizedTime) {
    // With no fade time or no state to fade from, this is a plain switch.
    if (seconds <= 0.0f || state_.empty()) {
        Play(state, normalizedTime);
        return;
    }
    // The state being left must be saved before Enter overwrites it. Starting a fade during
    // another drops the older outgoing state, and the weight starts again from 0.
    previous_ = state_;
    previousLength_ = stateLength_;
    previousTime_ = normalizedTime_;
    fadeLength_ = seconds;
    fadeElapsed_ = 0.0f;
    Enter(state, normalizedTime);
}

const std::string& Animator::previousState() const {
    static const std::string none;
    // previous_ keeps its name after the fade has ended, so the check is what makes the answer
    // empty.
    return IsInTransition() ? previous_ : none;
}

float Animator::transitionWeight() const {
    if (!IsInTransition()) return 1.0f;
    // IsInTransition has ensured a fade length above 0. After 0.05 s of a 0.2 s fade the weight is
    // 0.25.
    return fadeElapsed_ / fadeLength_;
}

void Animator::SetStateLength(const std::string& state, float seconds) {
    stateLengths_[state] = seconds > 0.0f ? seconds : DefaultStateLength;
    // Refreshes the cached lengths in case the changed state is running or fading out. The
    // normalised time is kept, so the state stays at the same fraction of its new length.
    if (!state_.empty()) stateLength_ = StateLength(state_);
    if (!previous_.empty()) previousLength_ = StateLength(previous_);
}

float Animator::StateLength(std::string_view state) const {
    auto it = stateLengths_.find(std::string(state));
    return it == stateLengths_.end() ? DefaultStateLength : it->second;
}

void Animator::AddState(const std::string& state, float lengthSeconds) {
    // Adding a known state again only updates its length.
    if (!HasState(state)) states_.push_back(state);
    SetStateLength(state, lengthSeconds);
    if (defaultState_.empty()) defaultState_ = state;
}

bool Animator::HasState(std::string_view state) const {
    for (const std::string& s : states_)
        if (s == state) return true;
    return false;
}

void Animator::AddTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
    // The new transition may apply at once, so the remembered search result is dropped.
    transitionsChecked_ = false;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const Parameter* p = Find(c.parameter);
    // An absent parameter counts as 0, so IfNot holds for it, and so does Less with a positive
    // threshold.
    const float v = p ? p->value : 0.0f;
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return v != 0.0f;
        case AnimatorConditionMode::IfNot:
            return v == 0.0f;
        case AnimatorConditionMode::Greater:
            return v > c.threshold;
        case AnimatorConditionMode::Less:
            return v < c.threshold;
        case AnimatorConditionMode::Equals:
            // Both sides are rounded to whole numbers, so 2.4 equals 2.
            return std::lround(v) == std::lround(c.threshold);
        case AnimatorConditionMode::NotEqual:
            return std::lround(v) != std::lround(c.threshold);
    }
    return false;
}

bool Animator::EvaluateTransitions() {
    // Nothing a condition reads changed and no exit time was reached since the last search found none.
    if (transitionsChecked_ && checkedVersion_ == parametersVersion_ && normalizedTime_ < checkedUntil_)
        return false;
    float until = std::numeric_limits<float>::infinity();
    for (const AnimatorTransition& t : transitions_) {
        const bool fromAny = t.from.empty();
        if (!fromAny && t.from != state_) continue;
        // Without this, an any-state transition whose conditions go on holding would restart its
        // own target on every update.
        if (fromAny && t.to == state_ && !t.canTransitionToSelf) continue;
        if (t.exitTime >= 0.0f && normalizedTime_ < t.exitTime) {
            // Remembers the earliest exit time still ahead: at 0.3, with exits at 0.5 and 0.8, the
            // next search is due at 0.5 unless something changes sooner.
            until = std::min(until, t.exitTime);
            continue;
        }
        // A transition without conditions passes here, so it depends on its exit time alone.
        bool all = true;
        for (const AnimatorCondition& c : t.conditions)
            if (!Holds(c)) {
                all = false;
                break;
            }
        if (!all) continue;
        // Triggers are consumed only once every condition holds, so a transition that fails leaves
        // them set for others. This comes before the cross-fade, so onStateEntered already sees
        // them cleared. An IfNot test consumes nothing.
        for (const AnimatorCondition& c : t.conditions) {
            const Parameter* p = Find(c.parameter);
            if (p && p->type == AnimatorParameterType::Trigger && c.mode == AnimatorConditionMode::If)
                ConsumeTrigger(c.parameter);
        }
        CrossFade(t.to, t.duration);
        return true;
    }
    // Transitions that failed on their conditions need a parameter change, and those waiting for
    // an exit time need the state to reach it; the two values saved below cover both cases.
    transitionsChecked_ = true;
    checkedVersion_ = parametersVersion_;
    checkedUntil_ = until;
    return false;
}

void Animator::Start() {
    if (state_.empty() && !defaultState_.empty()) Play(defaultState_);
}

void Animator::Update() {
    if (state_.empty()) return;
    const float dt = Engine::Get().deltaTime() * speed_;
    // The time is not wrapped at 1, so a state that repeats counts on: with a length of 0.5 s, a
    // step of 0.1 s adds 0.2.
    normalizedTime_ += dt / stateLength_;
    stateTime_ += dt;
    if (IsInTransition()) {
        previousTime_ += dt / previousLength_;
        // The fade runs on scaled time as well, so at speed 2 a 0.2 s fade takes 0.1 s.
        fadeElapsed_ += dt;
    }
    // Runs after the times have advanced, so an exit time reached in this frame counts now, and a
    // state entered here starts to advance in the next update.
    if (!transitions_.empty()) EvaluateTransitions();
}

}  // namespace mm
