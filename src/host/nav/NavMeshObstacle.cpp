/*
 * Describes a box that blocks agents and reports changes of its shape or carving mode to the
 * navigation system. Changes made while the obstacle is unregistered are just stored and count
 * once it is added.
 */
#include "host/nav/NavMeshObstacle.h"

#include <algorithm>

#include "host/GameObject.h"
#include "host/nav/NavSystem.h"
#include "host/physics/BoxCollider.h"

namespace mm {

void NavMeshObstacle::SetSize(const glm::vec3& size) {
    size_ = size;
    Changed();
}

void NavMeshObstacle::SetCenter(const glm::vec3& center) {
    center_ = center;
    Changed();
}

Obb NavMeshObstacle::WorldBox() const {
    const Transform* t = transform();
    // The absolute scale keeps half extents positive on mirrored objects: size 2 at scale -3 gives
    // a half extent of 3.
    return Obb::FromPose(t->TransformPoint(center_), t->Rotation(), 0.5f * size_ * glm::abs(t->LossyScale()));
}

void NavMeshObstacle::SetCarving(bool carve) {
    if (carve == carving_) return;
    carving_ = carve;
    Changed();
}

void NavMeshObstacle::SetCarveOnlyStationary(bool only) {
    // This and the two setters below store their value without notifying the system.
    carveOnlyStationary_ = only;
}

void NavMeshObstacle::SetCarvingMoveThreshold(float metres) {
    moveThreshold_ = std::max(0.0f, metres);
}

void NavMeshObstacle::SetCarvingTimeToStationary(float seconds) {
    timeToStationary_ = std::max(0.0f, seconds);
}

void NavMeshObstacle::Awake() {
    // Fit the box to the object's collider, as the obstacle usually stands for that solid.
    if (const auto* box = gameObject()->GetComponent<BoxCollider>()) {
        // Replaces the default size and centre once, on waking; later collider changes are not
        // followed here.
        size_ = box->size();
        center_ = box->center();
    }
}

void NavMeshObstacle::OnEnable() {
    NavSystem::Get().Add(this);
}

void NavMeshObstacle::OnDisable() {
    if (NavSystem* nav = NavSystem::Find()) nav->Remove(this);
}

void NavMeshObstacle::Changed() {
    if (nav_) nav_->ObstacleChanged(this);
}

}  // namespace mm
