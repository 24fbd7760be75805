#pragma once
// A coloured line segment in world space, for the windowed build's debug overlay.

#include <glm/glm.hpp>

namespace mm {

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 colour{1.0f};
};

}  // namespace mm
