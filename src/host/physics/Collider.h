#pragma once
// Base of the shapes physics knows. A collider on an object with a rigid body, or below one (with no nearer
// body in between), is part of that body; otherwise it is static. A trigger collides with nothing and
// reports what overlaps it (OnTriggerEnter / Stay / Exit on both objects). Colliders of inactive objects
// and disabled colliders are out of the world.

#include <glm/glm.hpp>

#include "host/Component.h"
#include "host/physics/Obb.h"

namespace mm {

class PhysicsSystem;
class RigidBody;

class Collider : public Component {
public:
    // --- shape ---
    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    // The box in the object's own (unscaled) space: centre and full size.
    virtual glm::vec3 LocalCenter() const = 0;
    virtual glm::vec3 LocalSize() const = 0;
    // The collider's box in world space from its transform now.
    Obb WorldBox() const;

    // --- belonging ---
    // The body this collider moves with: on its own object or the nearest parent's; nullptr when static.
    RigidBody* attachedRigidbody() const;
    // True while the collider takes part in physics (enabled on an active object).
    bool inWorld() const { return slot_ >= 0; }

    // --- lifecycle ---
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Called by shapes when their size or centre change.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    bool trigger_ = false;
    int slot_ = -1;
    PhysicsSystem* physics_ = nullptr;  // while in the world
};

}  // namespace mm
