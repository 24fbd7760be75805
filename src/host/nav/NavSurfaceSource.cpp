/*
 * Supplies one box to the surface bake and asks for a new bake when its walkable flag, size or
 * centre changes. The box is computed on request, so a bake sees the pose of that moment.
 */
#include "host/nav/NavSurfaceSource.h"

#include "host/GameObject.h"
#include "host/nav/NavSystem.h"
#include "host/physics/BoxCollider.h"

namespace mm {

void NavSurfaceSource::SetWalkable(bool walkable) {
    if (walkable == walkable_) return;
    walkable_ = walkable;
    Changed();
}

void NavSurfaceSource::SetSize(const glm::vec3& size) {
    size_ = size;
    Changed();
}

void NavSurfaceSource::SetCenter(const glm::vec3& center) {
    center_ = center;
    Changed();
}

Obb NavSurfaceSource::WorldBox() const {
    // The collider wins over size_ and center_, which then have no effect on the box.
    if (const auto* box = gameObject()->GetComponent<BoxCollider>()) return box->WorldBox();
    const Transform* t = transform();
    return Obb::FromPose(t->TransformPoint(center_), t->Rotation(), 0.5f * size_ * glm::abs(t->LossyScale()));
}

void NavSurfaceSource::OnEnable() {
    NavSystem::Get().Add(this);
}

void NavSurfaceSource::OnDisable() {
    if (NavSystem* nav = NavSystem::Find()) nav->Remove(this);
}

void NavSurfaceSource::Changed() {
    // A disabled source is not part of the bake, so its changes can wait until it is enabled.
    if (!isActiveAndEnabled()) return;
    if (NavSystem* nav = NavSystem::Find()) nav->SourceChanged(this);
}

}  // namespace mm
