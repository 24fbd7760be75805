#include "host/physics/Collider.h"

#include "host/GameObject.h"
#include "host/physics/PhysicsSystem.h"
#include "host/physics/RigidBody.h"

namespace mm {

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    ShapeChanged();
}

Obb Collider::WorldBox() const {
    const Transform* t = transform();
    const glm::vec3 scale = t->LossyScale();
    return Obb::FromPose(t->TransformPoint(LocalCenter()), t->Rotation(),
                         0.5f * LocalSize() * glm::abs(scale));
}

RigidBody* Collider::attachedRigidbody() const {
    if (slot_ >= 0) {
        if (PhysicsSystem* physics = PhysicsSystem::Find()) return physics->AttachedBody(this);
    }
    return gameObject() ? gameObject()->GetComponentInParent<RigidBody>() : nullptr;
}

void Collider::OnEnable() {
    PhysicsSystem::Instance().Add(this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* physics = PhysicsSystem::Find()) physics->Remove(this);
}

void Collider::ShapeChanged() {
    if (slot_ < 0) return;
    if (PhysicsSystem* physics = PhysicsSystem::Find()) physics->ColliderChanged(this);
}

}  // namespace mm
