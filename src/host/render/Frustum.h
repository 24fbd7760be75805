#pragma once
// The six planes of a view-projection matrix (OpenGL clip space), for culling bounding spheres.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace mm::render {

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);

    // True when the sphere (centre xyz, radius w) is at least partly inside.
    bool Intersects(const glm::vec4& sphere) const;

private:
    // Normalised planes: dot(xyz, p) + w >= 0 inside.
    std::array<glm::vec4, 6> planes_;
};

}  // namespace mm::render
