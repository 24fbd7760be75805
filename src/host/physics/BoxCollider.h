#pragma once
// A box collider: size and centre in the object's local space (scaled with the object).

#include <glm/glm.hpp>

#include "host/physics/Collider.h"

namespace mm {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));

    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    glm::vec3 LocalCenter() const override { return center_; }
    glm::vec3 LocalSize() const override { return size_; }

private:
    glm::vec3 size_{1.0f};
    glm::vec3 center_{0.0f};
};

}  // namespace mm
