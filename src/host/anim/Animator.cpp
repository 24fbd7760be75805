#include "host/anim/Animator.h"

#include <cmath>

#include "host/Engine.h"
#include "host/Log.h"

namespace mm {
namespace {
constexpr float DefaultStateLength = 1.0f;
}

Animator::Parameter& Animator::Set(const std::string& name, AnimatorParameterType type, float value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        it = parameters_.emplace(name, Parameter{type, 0.0f, -1}).first;
    } else if (it->second.type != type) {
        Log::Warning("Animator: parameter " + name + " changes its type");
        it->second.type = type;
    }
    Parameter& p = it->second;
    if (p.value != value || p.changedFrame < 0) {
        p.value = value;
        p.changedFrame = Engine::Exists() ? Engine::Get().frameCount() : 0;
        if (onParameterChanged) onParameterChanged(name);
    }
    return p;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
    // Heterogeneous lookup would need a custom hash; parameter names are short.
    auto it = parameters_.find(std::string(name));
    return it == parameters_.end() ? nullptr : &it->second;
}

void Animator::SetFloat(const std::string& name, float value) {
    Set(name, AnimatorParameterType::Float, value);
}
void Animator::SetInteger(const std::string& name, int value) {
    Set(name, AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::SetBool(const std::string& name, bool value) {
    Set(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void Animator::SetTrigger(const std::string& name) {
    // Setting a trigger that is already set still counts as a change.
    Parameter& p = Set(name, AnimatorParameterType::Trigger, 1.0f);
    p.changedFrame = Engine::Exists() ? Engine::Get().frameCount() : 0;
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
    return true;
}
bool Animator::HasParameter(std::string_view name) const {
    return Find(name) != nullptr;
}
long Animator::ChangedFrame(std::string_view name) const {
    const Parameter* p = Find(name);
    return p ? p->changedFrame : -1;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    state_ = state;
    normalizedTime_ = normalizedTime;
}

void Animator::SetStateLength(const std::string& state, float seconds) {
    stateLengths_[state] = seconds > 0.0f ? seconds : DefaultStateLength;
}

void Animator::Update() {
    if (state_.empty()) return;
    auto it = stateLengths_.find(state_);
    const float length = it == stateLengths_.end() ? DefaultStateLength : it->second;
    normalizedTime_ += Engine::Get().deltaTime() * speed_ / length;
}

}  // namespace mm
