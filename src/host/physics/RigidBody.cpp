/*
 * Keeps a rigid body's settings and forwards its motion and sleep calls to the physics system.
 * Settings are stored here even while physics_ is null, and SettingsChanged reports them when it
 * is set. Velocity and sleep state are held by the system, so without it the getters return
 * defaults and forces are dropped. Enabling the component registers it and disabling it removes
 * it.
 */
#include "host/physics/RigidBody.h"

#include <algorithm>

#include "host/GameObject.h"
#include "host/Log.h"
#include "host/physics/PhysicsSystem.h"

namespace mm {
namespace {
constexpr float MinMass = 1e-4f;
}  // namespace

// --- settings ---

void RigidBody::SetMass(float mass) {
    // Zero and negative masses end up here too: SetMass(0) warns and stores 0.0001. The comparison
    // below comes after this, so a repeated SetMass(0) warns again but reports no change.
    if (mass < MinMass) {
        Log::Warning("RigidBody: mass " + std::to_string(mass) + " is too small, using " +
                     std::to_string(MinMass));
        mass = MinMass;
    }
    if (mass == mass_) return;
    mass_ = mass;
    SettingsChanged();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    SettingsChanged();
}

void RigidBody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    SettingsChanged();
}

void RigidBody::SetDrag(float drag) {
    // Out-of-range drag is clamped silently, unlike mass: 2.5 is stored as 1.
    drag_ = std::clamp(drag, 0.0f, 1.0f);
    SettingsChanged();
}

void RigidBody::SetAngularDrag(float drag) {
    angularDrag_ = std::clamp(drag, 0.0f, 1.0f);
    SettingsChanged();
}

void RigidBody::SetConstraints(unsigned constraints) {
    if (constraints == constraints_) return;
    // Bits outside FreezeAll are dropped before storing.
    constraints_ = constraints & BodyConstraints::FreezeAll;
    SettingsChanged();
}

void RigidBody::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? (constraints_ | BodyConstraints::FreezeRotation)
                          : (constraints_ & ~static_cast<unsigned>(BodyConstraints::FreezeRotation)));
}

void RigidBody::SettingsChanged() {
    if (physics_) physics_->BodySettingsChanged(this);
}

// --- motion ---

glm::vec3 RigidBody::velocity() const {
    const PhysicsSystem* physics = physics_;
    // The flag chooses the kind throughout: false for linear velocity and force, true for angular
    // velocity and torque.
    return physics ? physics->Velocity(this, false) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    if (PhysicsSystem* physics = physics_) physics->SetVelocity(this, v, false);
}

glm::vec3 RigidBody::angularVelocity() const {
    const PhysicsSystem* physics = physics_;
    return physics ? physics->Velocity(this, true) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    if (PhysicsSystem* physics = physics_) physics->SetVelocity(this, w, true);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (PhysicsSystem* physics = physics_) physics->ApplyForce(this, force, mode, false);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (PhysicsSystem* physics = physics_) physics->ApplyForce(this, torque, mode, true);
}

glm::vec3 RigidBody::position() const {
    return transform()->Position();
}

glm::quat RigidBody::rotation() const {
    return transform()->Rotation();
}

void RigidBody::MovePosition(const glm::vec3& position) {
    if (PhysicsSystem* physics = physics_) {
        // The null pointer marks the rotation as not part of this move, as MoveRotation does for
        // the position. Without a system the transform is set at once.
        physics->QueueMove(this, &position, nullptr);
    } else {
        transform()->SetPosition(position);
    }
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
    if (PhysicsSystem* physics = physics_) {
        physics->QueueMove(this, nullptr, &rotation);
    } else {
        transform()->SetRotation(rotation);
    }
}

// --- sleeping ---

bool RigidBody::IsSleeping() const {
    const PhysicsSystem* physics = physics_;
    // Nothing simulates a body without a system, so it counts as asleep.
    return physics ? physics->IsSleeping(this) : true;
}

void RigidBody::Sleep() {
    if (PhysicsSystem* physics = physics_) physics->SetSleeping(this, true);
}

void RigidBody::WakeUp() {
    if (PhysicsSystem* physics = physics_) physics->SetSleeping(this, false);
}

// --- lifecycle ---

void RigidBody::OnEnable() {
    PhysicsSystem::Get().Add(this);
}

void RigidBody::OnDisable() {
    // Find may give null, in which case there is nothing to unregister from.
    if (PhysicsSystem* physics = PhysicsSystem::Find()) physics->Remove(this);
}

}  // namespace mm
