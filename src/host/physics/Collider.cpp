/*
 * Keeps physics informed about a collider: enabling adds it, disabling removes it, and shape edits
 * are reported while it is registered.
 */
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

// Half extents use the absolute scale, so mirroring never turns the box inside out: size 2 at
// scale -3 gives half 3.
Obb Collider::WorldBox() const {
    const Transform* t = transform();
    const glm::vec3 scale = t->LossyScale();
    return Obb::FromPose(t->TransformPoint(LocalCenter()), t->Rotation(),
                         0.5f * LocalSize() * glm::abs(scale));
}

RigidBody* Collider::attachedRigidbody() const {
    if (physics_) return physics_->AttachedBody(this);
    return gameObject() ? gameObject()->GetComponentInParent<RigidBody>() : nullptr;
}

void Collider::OnEnable() {
    PhysicsSystem::Get().Add(this);
}

void Collider::OnDisable() {
    // Find gives nullptr when no engine exists, so disabling then does nothing.
    if (PhysicsSystem* physics = PhysicsSystem::Find()) physics->Remove(this);
}

void Collider::ShapeChanged() {
    if (physics_) physics_->ColliderChanged(this);
}

}  // namespace mm
