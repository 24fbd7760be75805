/*
 * A box collider whose setters compare exactly and report a shape change only when the value
 * differs, after storing it.
 */
#include "host/physics/BoxCollider.h"

namespace mm {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) : size_(size), center_(center) {}

void BoxCollider::SetSize(const glm::vec3& size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

}  // namespace mm
