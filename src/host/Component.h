#pragma once
// A piece of behaviour attached to a GameObject. Lifecycle, in order: Awake (when added to an active object,
// or on its first activation) -> OnEnable -> Start (before the first Update) -> Update / LateUpdate every
// frame and FixedUpdate at the fixed step -> OnDisable -> OnDestroy. Destroy is deferred to the end of the
// frame. Routines started on a component stop when it is destroyed or its object is switched off.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "host/FrameCall.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // --- owner ---
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    // --- switching ---
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // --- frame calls ---
    // The calls among FixedUpdate / Update / LateUpdate the engine makes on this component (FrameCall bits).
    std::uint8_t frameCalls() const { return frameCalls_; }
    // Whether it overrides OnTriggerStay (the stay of every touching pair each step goes only to those).
    bool hearsTriggerStay() const { return hearsTriggerStay_; }

    // --- lifecycle hooks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // --- physics notifications (delivered to every component of the object) ---
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}

    // --- routines ---
    // Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // --- timed calls ---
    // Runs fn once after delay seconds of game time, under a name that CancelInvoke and IsInvoking use.
    void Invoke(const std::string& methodName, float delay, std::function<void()> fn);
    // Runs fn after delay, then every repeatRate seconds until cancelled.
    void InvokeRepeating(const std::string& methodName, float delay, float repeatRate,
                         std::function<void()> fn);
    void CancelInvoke(const std::string& methodName);
    void CancelInvoke();
    bool IsInvoking(const std::string& methodName) const;

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;      // OnDestroy ran
    bool isTransform_ = false;
    std::uint8_t frameCalls_ = AllFrameCalls;  // which of FixedUpdate / Update / LateUpdate it overrides
    bool hearsTriggerStay_ = true;
    int frameSlots_[FrameCallKinds] = {-1, -1, -1};  // index in the engine's list per call while enabled
};

// The frame calls T overrides. An override the caller cannot name (private or protected) counts as one, so
// nothing is ever skipped that a component implements.
template <class T>
constexpr std::uint8_t FrameCallsOf() {
    static_assert(std::is_base_of_v<Component, T>);
    std::uint8_t calls = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) calls |= FixedUpdateCall;
    } else {
        calls |= FixedUpdateCall;
    }
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) calls |= UpdateCall;
    } else {
        calls |= UpdateCall;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) calls |= LateUpdateCall;
    } else {
        calls |= LateUpdateCall;
    }
    return calls;
}

// Whether T overrides OnTriggerStay (an override the caller cannot name counts as one).
template <class T>
constexpr bool HearsTriggerStay() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (requires { &T::OnTriggerStay; }) {
        return !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>;
    } else {
        return true;
    }
}

}  // namespace mm
