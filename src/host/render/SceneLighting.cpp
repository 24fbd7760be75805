#include "host/render/SceneLighting.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/RenderWorld.h"

namespace mm::render {

namespace {

// Keeps the `Capacity` best of the values offered (lowest key first; among equal keys the one offered first),
// in fixed storage: gathering the lights runs every frame and allocates nothing.
template <class T, std::size_t Capacity>
class Best {
public:
    void Offer(const T& value, float key) {
        std::size_t at = count_;
        while (at > 0 && key < keys_[at - 1])
            --at;
        if (at >= Capacity) return;
        const std::size_t last = std::min(count_, Capacity - 1);
        for (std::size_t i = last; i > at; --i) {
            values_[i] = values_[i - 1];
            keys_[i] = keys_[i - 1];
        }
        values_[at] = value;
        keys_[at] = key;
        count_ = std::min(count_ + 1, Capacity);
    }
    std::size_t size() const { return count_; }
    const T& operator[](std::size_t i) const { return values_[i]; }

private:
    std::array<T, Capacity> values_{};
    std::array<float, Capacity> keys_{};
    std::size_t count_ = 0;
};

}  // namespace

SceneLighting SceneLighting::Gather(const RenderWorld& world, const RenderSettings& settings,
                                    const glm::vec3& eye) {
    SceneLighting out;
    // The brightest suns, and the lamps nearest for their range.
    Best<const Light*, Light::MaxDirectionalLights> suns;
    Best<const Light*, Light::MaxPointLights> points;
    float ambient = settings.ambientIntensity;
    for (const Light* l : world.lights()) {
        if (l->intensity() <= 0.0f) continue;
        if (l->type() == LightType::Directional) {
            suns.Offer(l, -l->intensity());
            ambient += l->intensity() * l->ambient();
        } else {
            const float d = glm::length(l->transform()->Position() - eye);
            if (d > l->range() * 4.0f) continue;  // too far to light anything on screen worth the cost
            points.Offer(l, d / l->range());
        }
    }
    for (std::size_t k = 0; k < suns.size(); ++k) {
        const Light* l = suns[k];
        const auto i = static_cast<std::size_t>(out.directionalCount++);
        out.directionalDir[i] = glm::normalize(l->Direction());
        out.directionalColor[i] = l->color() * l->intensity();
    }
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Light* l = points[k];
        const auto i = static_cast<std::size_t>(out.pointCount++);
        out.pointPosRange[i] = glm::vec4(l->transform()->Position(), l->range());
        out.pointColor[i] = l->color() * l->intensity();
    }
    out.ambientSky = settings.ambientSky * ambient;
    out.ambientGround = settings.ambientGround * ambient;
    out.fog = glm::vec4(settings.fogColor, settings.fogDensity);
    return out;
}

}  // namespace mm::render
