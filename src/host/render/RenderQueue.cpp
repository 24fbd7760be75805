#include "host/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/Frustum.h"
#include "host/render/MeshRenderer.h"

namespace mm::render {
namespace {
// Depth below which objects count as touching the camera when their screen size is judged.
constexpr float NearestDepth = 0.05f;
// Renderers with a bounding sphere larger than this (floors, walls, ceilings, the street, house fronts) are
// placed by the nearest point of their box, not of their sphere: a sphere that size always reaches the eye.
constexpr float LargeRadius = 4.0f;

// Distance from the eye to the nearest point of a renderer's box (its mesh bounds under its transform).
float DistanceToBox(const MeshRenderer& r, const glm::vec3& eye) {
    const glm::mat4& m = r.transform()->LocalToWorld();
    const Bounds& b = r.mesh()->bounds();
    const glm::vec3 centre = glm::vec3(m * glm::vec4(b.center(), 1.0f));
    const glm::vec3 offset = eye - centre;
    glm::vec3 nearest = centre;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 column(m[i]);
        const float length = glm::length(column);
        if (length <= 0.0f) continue;
        const glm::vec3 axis = column / length;
        const float half = b.extents()[i] * length;
        nearest += axis * std::clamp(glm::dot(offset, axis), -half, half);
    }
    return glm::length(eye - nearest);
}
}  // namespace

// Bands 0 .. 3 m, 3 .. 9 m, 9 .. 21 m, 21 .. 45 m ...: fine near the eye, where objects hide the most.
int RenderQueue::DistanceBand(float nearestDepth) {
    if (!(nearestDepth > 0.0f)) return 0;
    return static_cast<int>(std::log2(1.0f + nearestDepth / FirstBandDepth));
}

void RenderQueue::Build(const std::vector<MeshRenderer*>& renderers, const RenderView& view) {
    opaqueItems_.clear();
    transparentItems_.clear();
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    culled_ = 0;

    const Frustum frustum(view.viewProjection);
    for (const MeshRenderer* r : renderers) {
        const Mesh* mesh = r->mesh().get();
        if (!mesh || mesh->indices().empty()) continue;
        const int layer = r->gameObject()->layer();
        if (layer >= 0 && layer < 32 && !(view.cullingMask & (1u << layer))) continue;
        const glm::vec4 sphere = r->WorldSphere();
        if (!frustum.Intersects(sphere)) {
            ++culled_;
            continue;
        }
        const Material& m = *r->material();
        const float depth = glm::dot(glm::vec3(sphere) - view.position, view.forward);
        const std::shared_ptr<const Mesh>* drawn = &r->mesh();
        if (view.pixelsPerUnit > 0.0f && !mesh->lods().empty()) {
            const float screenRadius = sphere.w * view.pixelsPerUnit / std::max(depth, NearestDepth);
            if (const std::shared_ptr<const Mesh>* lod = mesh->LodFor(screenRadius)) drawn = lod;
        }
        const bool transparent = m.transparent() || r->color().a < 1.0f;
        const bool large = sphere.w > LargeRadius;
        const float nearest = large ? DistanceToBox(*r, view.position) : depth - sphere.w;
        (transparent ? transparentItems_ : opaqueItems_)
            .push_back(
                {DistanceBand(nearest), large, nearest, m.id(), (*drawn)->id(), depth, r, drawn, sphere.w});
    }

    std::sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item& a, const Item& b) {
        if (a.band != b.band) return a.band < b.band;
        // Inside a band the small pieces first, batched; then the large surfaces nearest first, so that of
        // two stacked layers (a ceiling under a roof, a floor over the ground) the hidden one is never
        // shaded.
        if (a.large != b.large) return b.large;
        if (a.large && a.nearest != b.nearest) return a.nearest < b.nearest;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;
    });
    std::sort(transparentItems_.begin(), transparentItems_.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
    instances_.reserve(opaqueItems_.size() + transparentItems_.size());
    Emit(opaqueItems_, opaque_);
    Emit(transparentItems_, transparent_);
}

void RenderQueue::Emit(const std::vector<Item>& items, std::vector<DrawBatch>& out) {
    for (const Item& item : items) {
        const MeshRenderer* r = item.renderer;
        const bool extends =
            !out.empty() && out.back().material->id() == item.material && out.back().mesh->id() == item.mesh;
        if (!extends) {
            out.push_back({*item.drawn, r->material(), static_cast<int>(instances_.size()), 0});
        }
        instances_.push_back({r->transform()->LocalToWorld(), r->color()});
        ++out.back().instanceCount;
        out.back().largestRadius = std::max(out.back().largestRadius, item.radius);
        out.back().farthest = std::max(out.back().farthest, item.depth + item.radius);
    }
}

}  // namespace mm::render
