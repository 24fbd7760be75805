/*
 * Builds six planes by adding and subtracting matrix rows, then tests spheres given in the space
 * the matrix maps from.
 */
#include "host/render/Frustum.h"

#include <glm/geometric.hpp>

namespace mm::render {

Frustum::Frustum(const glm::mat4& m) {
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        // Scaling w too makes plane distances true lengths, comparable with a radius.
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::Intersects(const glm::vec4& sphere) const {
    const glm::vec3 c(sphere);
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), c) + p.w < -sphere.w) return false;
    return true;
}

}  // namespace mm::render
