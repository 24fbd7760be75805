/*
 * Answers questions about the object through the owning GameObject and hands routines and timed
 * calls to the Engine with this component as their owner. SetEnabled holds the real logic: it
 * makes up for an Awake that has not run yet and keeps OnEnable and OnDisable paired through
 * enabledCalled_.
 */
#include "host/Component.h"

#include "host/Engine.h"
#include "host/GameObject.h"

namespace mm {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value || isTransform_) return;
    enabled_ = value;
    if (gameObject_) gameObject_->NoteComponentsChanged();
    // On an inactive object only the flag changes; no hook runs here.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    Engine& engine = Engine::Get();
    if (value) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        // Awake may itself have switched the component off, or off and on again: in the first case
        // nothing is enabled, in the second the inner call has already run OnEnable.
        if (!enabled_ || enabledCalled_) return;
        // Set before OnEnable runs, so that a SetEnabled(false) from inside it still gets its
        // OnDisable.
        enabledCalled_ = true;
        engine.RegisterUpdate(this);
        if (!started_) engine.QueueStart(this);
        OnEnable();
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        engine.UnregisterUpdate(this);
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
        // Routines cannot start on an object that is switched off; the routine is dropped unrun.
        return {};
    }
    return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    Engine::Get().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Get().routines().StopOwner(this);
}

void Component::Invoke(const std::string& methodName, float delay, std::function<void()> fn) {
    Engine::Get().AddTimedCall(this, methodName, delay, 0.0f, std::move(fn));
}

void Component::InvokeRepeating(const std::string& methodName, float delay, float repeatRate,
                                std::function<void()> fn) {
    // A rate of 0 is what Invoke passes for a single call, so 0 or less becomes 0.0001 seconds
    // here to keep the call repeating.
    Engine::Get().AddTimedCall(this, methodName, delay, repeatRate > 0.0f ? repeatRate : 0.0001f,
                               std::move(fn));
}

void Component::CancelInvoke(const std::string& methodName) {
    Engine::Get().CancelTimedCalls(this, &methodName);
}

void Component::CancelInvoke() {
    Engine::Get().CancelTimedCalls(this, nullptr);
}

bool Component::IsInvoking(const std::string& methodName) const {
    return Engine::Get().HasTimedCall(this, methodName);
}

}  // namespace mm
