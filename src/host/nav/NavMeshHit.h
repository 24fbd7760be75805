#pragma once
// The answer of a walkable-surface query.

#include <glm/glm.hpp>

namespace mm {

struct NavMeshHit {
    bool hit = false;
    glm::vec3 position{0.0f};  // the nearest point on the walkable surface
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;  // from the query point to position
};

}  // namespace mm
