#pragma once
// Scene-wide look: the hemisphere ambient (sky colour from above, ground colour from below), distance fog
// and the sky the cameras clear to. One per engine, reached through RenderSettings::Current().
//
// The ambient's strength is ambientIntensity plus, for every directional light, its intensity x its
// ambient share (Light::ambient), so dimming the sun in the evening dims the sky light with it.

#include <glm/vec3.hpp>

namespace mm::render {

struct RenderSettings {
    glm::vec3 ambientSky{0.62f, 0.66f, 0.74f};
    glm::vec3 ambientGround{0.42f, 0.36f, 0.30f};
    // Ambient that stays when every light is dark.
    float ambientIntensity = 0.35f;

    // Exponential-squared fog; density 0 switches it off.
    glm::vec3 fogColor{0.86f, 0.82f, 0.76f};
    float fogDensity = 0.0f;

    // The sky of cameras that clear to the sky: zenith to horizon above, ground colour below.
    glm::vec3 skyZenith{0.38f, 0.58f, 0.86f};
    glm::vec3 skyHorizon{0.93f, 0.86f, 0.76f};
    glm::vec3 skyGround{0.55f, 0.50f, 0.45f};

    // The running engine's settings.
    static RenderSettings& Current();
};

}  // namespace mm::render
