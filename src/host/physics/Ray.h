#pragma once
// A half line: an origin and a direction (made unit length by the queries).

#include <glm/glm.hpp>

namespace mm {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + glm::normalize(direction) * distance; }
};

}  // namespace mm
