#pragma once
// A coloured triangle in world space, for the windowed build's debug overlay.

#include <glm/glm.hpp>

namespace mm {

struct DebugTriangle {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    glm::vec3 c{0.0f};
    glm::vec4 colour{1.0f};
};

}  // namespace mm
