#pragma once
// A light with a colour and an intensity. Directional lights (the sun, "City.Light") shine along their
// object's forward (+Z) over the whole scene and also feed the ambient (see RenderSettings), so the clock
// dimming them in the evening darkens the whole view. Point lights (lamps) light what is within their
// range, fading to nothing at its end; the renderer uses the brightest MaxDirectionalLights directional
// lights and the MaxPointLights lamps nearest to the camera each frame, lamps per pixel on large surfaces
// (floors, walls) and per vertex on small objects. Glowing things (lamp shades, screens) use a material's
// emission, which a light does not change.

#include <glm/vec3.hpp>

#include "host/Component.h"

namespace mm::render {

enum class LightType { Directional, Point };

class Light final : public Component {
public:
    Light() = default;
    explicit Light(LightType type) : type_(type) {}

    LightType type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    const glm::vec3& color() const { return color_; }
    void SetColor(const glm::vec3& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i < 0.0f ? 0.0f : i; }
    // Point lights: distance at which the light has faded out (world units).
    float range() const { return range_; }
    void SetRange(float r) { range_ = r < 0.01f ? 0.01f : r; }
    // Directional lights: how much of the intensity goes into the ambient.
    float ambient() const { return ambient_; }
    void SetAmbient(float a) { ambient_ = a < 0.0f ? 0.0f : a; }
    // The direction the light travels (directional lights).
    glm::vec3 Direction() const;

    static constexpr int MaxPointLights = 4;
    static constexpr int MaxDirectionalLights = 2;

    void OnEnable() override;
    void OnDisable() override;

private:
    LightType type_ = LightType::Directional;
    glm::vec3 color_{1.0f, 0.96f, 0.88f};
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float ambient_ = 0.4f;
};

}  // namespace mm::render
