#pragma once
// A body moved by physics (dynamic) or by the game (kinematic). Its colliders are the colliders on its object
// and on children without a nearer body. Dynamic bodies write their pose into the Transform after each
// physics step; moving a kinematic body's transform (or MovePosition / MoveRotation) moves it in the world.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "host/Component.h"

namespace mm {

enum class ForceMode {
    Force,          // newtons, over the next step
    Acceleration,   // m/s^2, over the next step, mass ignored
    Impulse,        // N*s, at once
    VelocityChange  // m/s, at once, mass ignored
};

// Axes a body may not move along or turn about (world axes), combined with |.
struct BodyConstraints {
    enum : unsigned {
        None = 0,
        FreezePositionX = 1u << 1,
        FreezePositionY = 1u << 2,
        FreezePositionZ = 1u << 3,
        FreezeRotationX = 1u << 4,
        FreezeRotationY = 1u << 5,
        FreezeRotationZ = 1u << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

class PhysicsSystem;

class RigidBody final : public Component {
public:
    // --- settings ---
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Linear and angular damping, 0 (none) to 1 (stops at once).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned constraints);
    void SetFreezeRotation(bool freeze);

    // --- motion ---
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    // Radians per second about world axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // The body's pose (the pose of its object).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Moves the body to the pose at the next physics step; a kinematic body pushes what it meets on the way.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // --- sleeping ---
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // --- lifecycle ---
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    void SettingsChanged();

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    unsigned constraints_ = BodyConstraints::None;
    int slot_ = -1;
    PhysicsSystem* physics_ = nullptr;  // while in the world
};

}  // namespace mm
