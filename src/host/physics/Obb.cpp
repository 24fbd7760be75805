/*
 * Answers ray, overlap and containment questions for a rotated box by projecting onto its unit
 * axes, where each test becomes a comparison of intervals. FromPose sets up the unit axes and
 * non-negative half extents that the other methods rely on without checking, so code that fills
 * the fields by hand must keep both.
 */
#include "host/physics/Obb.h"

#include <cmath>
#include <limits>

namespace mm {
namespace {
// Below this a ray counts as parallel to a pair of faces, which avoids dividing by nearly zero.
constexpr float ParallelEpsilon = 1e-8f;
// Padding for the absolute axis products. The cross product of nearly parallel edges is almost
// zero, and without padding rounding could report a false separation.
constexpr float SeparationEpsilon = 1e-6f;
}  // namespace

Obb Obb::FromPose(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
    Obb b;
    b.center = center;
    b.axes = glm::mat3_cast(glm::normalize(rotation));
    b.half = glm::abs(halfExtents);
    return b;
}

bool Obb::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, float* distance,
                  glm::vec3* normal) const {
    // Slab test in the box's own frame.
    const glm::vec3 rel = origin - center;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 axis = axes[i];
        const float o = glm::dot(rel, axis);
        const float d = glm::dot(direction, axis);
        if (std::fabs(d) < ParallelEpsilon) {
            if (o < -half[i] || o > half[i]) return false;
            continue;
        }
        // With half 1, o = -5 and d = 1 the slab spans 4 to 6. From o = 5 with d = -1 the values
        // come out as 6 and 4, so they swap and the entry face becomes the positive one.
        float t0 = (-half[i] - o) / d;
        float t1 = (half[i] - o) / d;
        float sign = -1.0f;  // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        // The box is entered at the latest slab entry and left at the earliest exit. On a tie the
        // lower axis keeps the normal.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // Starting inside (or on the surface facing out) is no hit; so is a box behind the origin or too far.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
    if (distance) *distance = tEnter;
    if (normal) *normal = axes[enterAxis] * enterSign;
    return true;
}

bool Obb::Overlaps(const Obb& o) const {
    // Gottschalk's 15 axes: 3 + 3 face normals and 9 edge cross products.
    glm::mat3 r;
    glm::mat3 absR;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(axes[i], o.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + SeparationEpsilon;
        }
    }
    const glm::vec3 d = o.center - center;
    // The centre offset in this box's frame; the tests below compare its projection with the sum
    // of both boxes' projected radii.
    const glm::vec3 t(glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2]));
    for (int i = 0; i < 3; ++i) {
        const float ra = half[i];
        const float rb = o.half[0] * absR[i][0] + o.half[1] * absR[i][1] + o.half[2] * absR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = half[0] * absR[0][j] + half[1] * absR[1][j] + half[2] * absR[2][j];
        const float rb = o.half[j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + rb) return false;
    }
    // An edge cross product is perpendicular to both edges, so each box's own edge adds nothing
    // and only its other two axes appear.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = half[i1] * absR[i2][j] + half[i2] * absR[i1][j];
            const float rb = o.half[j1] * absR[i][j2] + o.half[j2] * absR[i][j1];
            const float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

bool Obb::Contains(const glm::vec3& point) const {
    const glm::vec3 rel = point - center;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(glm::dot(rel, axes[i])) > half[i]) return false;
    return true;
}

// Index 5 has bits 0 and 2 set, which gives +x, -y, +z.
std::array<glm::vec3, 8> Obb::Corners() const {
    std::array<glm::vec3, 8> out{};
    for (int k = 0; k < 8; ++k) {
        const float sx = (k & 1) ? 1.0f : -1.0f;
        const float sy = (k & 2) ? 1.0f : -1.0f;
        const float sz = (k & 4) ? 1.0f : -1.0f;
        out[static_cast<std::size_t>(k)] =
            center + axes[0] * (sx * half.x) + axes[1] * (sy * half.y) + axes[2] * (sz * half.z);
    }
    return out;
}

// Half (1, 1, 1) turned 45 degrees about y gives about (1.41, 1, 1.41).
glm::vec3 Obb::AabbHalf() const {
    glm::vec3 h(0.0f);
    for (int i = 0; i < 3; ++i)
        h += glm::abs(axes[i]) * half[i];
    return h;
}

}  // namespace mm
