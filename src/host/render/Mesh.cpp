/*
 * Checks a mesh's triangles and derives its bounding box and sphere once, at construction, then
 * picks levels of detail by on-screen size.
 */
#include "host/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>

#include "host/Log.h"

namespace mm::render {
namespace {
std::atomic<std::uint64_t> g_nextMeshId{1};
}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      id_(g_nextMeshId++) {
    const auto count = static_cast<std::uint32_t>(vertices_.size());
    const std::size_t whole = indices_.size() - indices_.size() % 3;
    if (whole != indices_.size() ||
        std::any_of(indices_.begin(), indices_.end(), [count](std::uint32_t i) { return i >= count; })) {
        Log::Error("mesh " + name_ + ": indices out of range or not whole triangles; the mesh is left empty");
        // Only the triangles are dropped; the vertices stay, so the bounds and radius below are
        // still computed.
        indices_.clear();
    }
    if (vertices_.empty()) return;
    bounds_.min = bounds_.max = vertices_.front().position;
    for (const MeshVertex& v : vertices_) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
    const glm::vec3 c = bounds_.center();
    float r2 = 0.0f;
    // Compares squared distances, so a single square root at the end is enough.
    for (const MeshVertex& v : vertices_) {
        const glm::vec3 d = v.position - c;
        r2 = std::max(r2, glm::dot(d, d));
    }
    radius_ = std::sqrt(r2);
}

// The last match wins, which is why levels must run from largest threshold to smallest: with 40
// and 12, a radius of 8 matches both and gets the 12 level. The result points into lods_, so
// SetLods invalidates it.
const std::shared_ptr<const Mesh>* Mesh::LodFor(float screenRadius) const {
    const std::shared_ptr<const Mesh>* pick = nullptr;
    for (const MeshLod& lod : lods_)
        if (screenRadius < lod.belowPixels) pick = &lod.mesh;
    return pick;
}

}  // namespace mm::render
