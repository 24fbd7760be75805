#include "host/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/Frustum.h"
#include "host/render/Interior.h"
#include "host/render/LightBake.h"
#include "host/render/MeshRenderer.h"

namespace mm::render {
namespace {
// Depth below which objects count as touching the camera when their screen size is judged.
constexpr float NearestDepth = 0.05f;
// Renderers with a bounding sphere larger than this (floors, walls, ceilings, the street, house fronts) are
// placed by the nearest point of their box, not of their sphere: a sphere that size always reaches the eye.
constexpr float LargeRadius = 4.0f;
// A box this close to a room's inner faces counts as part of the room (its walls, floor and ceiling).
constexpr float TouchesRoom = 0.01f;
// Clip-space w below which a corner counts as behind the eye.
constexpr float BehindEye = 1e-4f;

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

Bounds RenderQueue::TransformBox(const Bounds& box, const glm::mat4& m) {
    const glm::vec3 centre = glm::vec3(m * glm::vec4(box.center(), 1.0f));
    const glm::vec3 e = box.extents();
    glm::vec3 extents(0.0f);
    for (int i = 0; i < 3; ++i)
        extents[i] = std::abs(m[0][i]) * e.x + std::abs(m[1][i]) * e.y + std::abs(m[2][i]) * e.z;
    return {centre - extents, centre + extents};
}

ScreenRect RenderQueue::ProjectBox(const Bounds& box, const glm::mat4& boxToClip) {
    ScreenRect r{1e30f, 1e30f, -1e30f, -1e30f};
    int behind = 0;
    for (int c = 0; c < 8; ++c) {
        const glm::vec3 corner((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                               (c & 4) ? box.max.z : box.min.z);
        const glm::vec4 clip = boxToClip * glm::vec4(corner, 1.0f);
        if (clip.w < BehindEye) {
            ++behind;
            continue;
        }
        const float x = clip.x / clip.w, y = clip.y / clip.w;
        r.minX = std::min(r.minX, x);
        r.maxX = std::max(r.maxX, x);
        r.minY = std::min(r.minY, y);
        r.maxY = std::max(r.maxY, y);
    }
    if (behind == 8) return {};
    if (behind > 0) return ScreenRect::Full();
    r.minX = std::max(r.minX, -1.0f);
    r.minY = std::max(r.minY, -1.0f);
    r.maxX = std::min(r.maxX, 1.0f);
    r.maxY = std::min(r.maxY, 1.0f);
    return r.empty() ? ScreenRect{} : r;
}

void RenderQueue::EnterInterior(const RenderView& view) {
    inside_ = nullptr;
    openingRect_ = {};
    openingRects_.clear();
    if (!view.interiors) return;
    for (const Interior* room : *view.interiors)
        if (room->Contains(view.position)) {
            inside_ = room;
            break;
        }
    if (!inside_) return;
    worldToRoom_ = inside_->WorldToLocal();
    roomToClip_ = view.viewProjection * inside_->LocalToWorld();
    for (const Interior::Opening& o : inside_->openings()) {
        const ScreenRect s = ProjectBox(o.rect, roomToClip_);
        openingRects_.push_back(s);
        if (s.empty()) continue;
        openingRect_ =
            openingRect_.empty()
                ? s
                : ScreenRect{std::min(openingRect_.minX, s.minX), std::min(openingRect_.minY, s.minY),
                             std::max(openingRect_.maxX, s.maxX), std::max(openingRect_.maxY, s.maxY)};
    }
}

int RenderQueue::InteriorVisibility(const MeshRenderer& r) const {
    const Bounds local = TransformBox(r.mesh()->bounds(), worldToRoom_ * r.transform()->LocalToWorld());
    const Bounds& room = inside_->bounds();
    bool touches = true;
    for (int i = 0; i < 3; ++i)
        touches =
            touches && local.max[i] >= room.min[i] - TouchesRoom && local.min[i] <= room.max[i] + TouchesRoom;
    if (touches) return 0;
    const std::vector<Interior::Opening>& openings = inside_->openings();
    for (std::size_t k = 0; k < openings.size(); ++k) {
        const ScreenRect& seen = openingRects_[k];
        if (seen.empty()) continue;
        const Interior::Opening& o = openings[k];
        // Only the part beyond the opening's face can be seen through it.
        Bounds part = local;
        if (o.outward < 0.0f) {
            if (part.min[o.axis] >= o.plane) continue;
            part.max[o.axis] = std::min(part.max[o.axis], o.plane);
        } else {
            if (part.max[o.axis] <= o.plane) continue;
            part.min[o.axis] = std::max(part.min[o.axis], o.plane);
        }
        const ScreenRect s = ProjectBox(part, roomToClip_);
        if (s.empty()) continue;
        if (s.minX <= seen.maxX && s.maxX >= seen.minX && s.minY <= seen.maxY && s.maxY >= seen.minY)
            return 1;
    }
    return -1;
}

void RenderQueue::Build(const std::vector<MeshRenderer*>& renderers, const RenderView& view) {
    opaqueItems_.clear();
    transparentItems_.clear();
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    culled_ = 0;

    const Frustum frustum(view.viewProjection);
    EnterInterior(view);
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
        const int seen = inside_ ? InteriorVisibility(*r) : 0;
        if (seen < 0) {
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
        const bool shell = inside_ && large && seen == 0;
        const BakedLight* baked =
            view.bakes && !transparent && drawn == &r->mesh() ? view.bakes->For(*r, sphere) : nullptr;
        (transparent ? transparentItems_ : opaqueItems_)
            .push_back({DistanceBand(nearest), large, nearest, m.id(), (*drawn)->id(), depth, r, drawn,
                        sphere.w, seen > 0, shell, baked});
    }

    std::sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item& a, const Item& b) {
        // Inside a room its own floor, walls and ceiling come after everything else in it: whatever stands
        // in the room is in front of them, so the part of them it hides fails the depth test unshaded. They
        // go nearest first among themselves.
        if (a.shell != b.shell) return b.shell;
        if (a.shell && a.nearest != b.nearest) return a.nearest < b.nearest;
        if (a.band != b.band) return a.band < b.band;
        if (a.throughOpening != b.throughOpening) return b.throughOpening;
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
        const bool extends = !out.empty() && out.back().material->id() == item.material &&
                             out.back().mesh->id() == item.mesh &&
                             out.back().throughOpening == item.throughOpening &&
                             out.back().baked == item.baked && !(item.baked && !item.baked->dark);
        if (!extends) {
            out.push_back({*item.drawn, r->material(), static_cast<int>(instances_.size()), 0, 0.0f, 0.0f,
                           item.throughOpening, item.baked});
        }
        instances_.push_back({r->transform()->LocalToWorld(), r->color()});
        ++out.back().instanceCount;
        out.back().largestRadius = std::max(out.back().largestRadius, item.radius);
        out.back().farthest = std::max(out.back().farthest, item.depth + item.radius);
    }
}

}  // namespace mm::render
