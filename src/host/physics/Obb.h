#pragma once
// An oriented box in world space: the shape every box collider has once its transform is applied. Plain
// geometry for ray and overlap tests.

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace mm {

struct Obb {
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};  // columns: the box's right, up and forward in world space (unit length)
    glm::vec3 half{0.5f};  // half extents along the axes

    static Obb FromPose(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);

    // Distance along a unit direction at which the ray enters the box, within [0, maxDistance]; the entry
    // face's outward normal. A ray that starts inside the box does not hit it.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, float* distance,
                 glm::vec3* normal) const;
    // Separating-axis test; touching boxes count as overlapping.
    bool Overlaps(const Obb& other) const;
    bool Contains(const glm::vec3& point) const;
    // The eight corners: bit 0 of the index picks -x/+x, bit 1 -y/+y, bit 2 -z/+z.
    std::array<glm::vec3, 8> Corners() const;
    // Half size of the world-aligned box around this one.
    glm::vec3 AabbHalf() const;
};

}  // namespace mm
