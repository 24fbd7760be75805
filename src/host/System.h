#pragma once
// A service that takes part in the engine's frame (physics, navigation, tweens, input, rendering ...).
// Systems are created on first use through Engine::GetSystem and run in the order given there.

namespace mm {

class Scene;

class System {
public:
    virtual ~System() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void PreUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Called before the objects of an unloading scene are destroyed.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

}  // namespace mm
