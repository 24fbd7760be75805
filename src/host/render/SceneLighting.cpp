#include "host/render/SceneLighting.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/RenderWorld.h"

namespace mm::render {

SceneLighting SceneLighting::Gather(const RenderWorld& world, const RenderSettings& settings,
                                    const glm::vec3& eye) {
    SceneLighting out;
    std::vector<const Light*> suns;
    struct Near {
        const Light* light;
        float score;
    };
    std::vector<Near> points;
    float ambient = settings.ambientIntensity;
    for (const Light* l : world.lights()) {
        if (l->intensity() <= 0.0f) continue;
        if (l->type() == LightType::Directional) {
            suns.push_back(l);
            ambient += l->intensity() * l->ambient();
        } else {
            const float d = glm::length(l->transform()->Position() - eye);
            if (d > l->range() * 4.0f) continue;  // too far to light anything on screen worth the cost
            points.push_back({l, d / l->range()});
        }
    }
    std::stable_sort(suns.begin(), suns.end(),
                     [](const Light* a, const Light* b) { return a->intensity() > b->intensity(); });
    for (const Light* l : suns) {
        if (out.directionalCount == Light::MaxDirectionalLights) break;
        const auto i = static_cast<std::size_t>(out.directionalCount++);
        out.directionalDir[i] = glm::normalize(l->Direction());
        out.directionalColor[i] = l->color() * l->intensity();
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const Near& a, const Near& b) { return a.score < b.score; });
    for (const Near& n : points) {
        if (out.pointCount == Light::MaxPointLights) break;
        const auto i = static_cast<std::size_t>(out.pointCount++);
        out.pointPosRange[i] = glm::vec4(n.light->transform()->Position(), n.light->range());
        out.pointColor[i] = n.light->color() * n.light->intensity();
    }
    out.ambientSky = settings.ambientSky * ambient;
    out.ambientGround = settings.ambientGround * ambient;
    out.fog = glm::vec4(settings.fogColor, settings.fogDensity);
    return out;
}

}  // namespace mm::render
