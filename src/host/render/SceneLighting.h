#pragma once
// The lights of one camera's frame as the shaders take them: up to two directional lights (brightest
// first), the hemisphere ambient already scaled, the nearest point lights, the fog.

#include <array>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "host/render/Light.h"
#include "host/render/RenderSettings.h"

namespace mm::render {

class RenderWorld;

struct SceneLighting {
    int directionalCount = 0;
    // Direction the light travels, and colour x intensity.
    std::array<glm::vec3, Light::MaxDirectionalLights> directionalDir{};
    std::array<glm::vec3, Light::MaxDirectionalLights> directionalColor{};
    glm::vec3 ambientSky{0.0f};
    glm::vec3 ambientGround{0.0f};
    int pointCount = 0;
    // Position xyz, range w; colour x intensity.
    std::array<glm::vec4, Light::MaxPointLights> pointPosRange{};
    std::array<glm::vec3, Light::MaxPointLights> pointColor{};
    glm::vec4 fog{0.0f};  // colour, density

    static SceneLighting Gather(const RenderWorld& world, const RenderSettings& settings,
                                const glm::vec3& eye);
};

}  // namespace mm::render
