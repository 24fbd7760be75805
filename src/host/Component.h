#pragma once
// A piece of behaviour attached to a GameObject. Lifecycle, in order: Awake (when added to an active object,
// or on its first activation) -> OnEnable -> Start (before the first Update) -> Update / LateUpdate every
// frame and FixedUpdate at the fixed step -> OnDisable -> OnDestroy. Destroy is deferred to the end of the
// frame. Routines started on a component stop when it is destroyed or its object is switched off.

#include <functional>
#include <string>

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
    int updateSlot_ = -1;         // index in the engine's update list while enabled
    bool isTransform_ = false;
};

}  // namespace mm
