#pragma once
// Triangles with positions, normals and texture coordinates, kept on the CPU and shared between renderers
// (std::shared_ptr<const Mesh>). The renderer uploads each mesh once and keys its GPU copy by id().
// Front faces wind counter-clockwise as seen on screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "host/render/Bounds.h"

namespace mm::render {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

class Mesh;

// A simpler stand-in for a mesh, drawn while the mesh covers fewer than belowPixels of screen (radius of
// its bounding sphere).
struct MeshLod {
    std::shared_ptr<const Mesh> mesh;
    float belowPixels = 0.0f;
};

class Mesh {
public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    const std::string& name() const { return name_; }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    const Bounds& bounds() const { return bounds_; }
    // Radius of the sphere around bounds().center() that holds every vertex.
    float boundingRadius() const { return radius_; }
    // Unique per mesh for the run; never reused.
    std::uint64_t id() const { return id_; }

    // --- levels of detail ---
    // Simpler versions, largest belowPixels first (set before the mesh is shared).
    void SetLods(std::vector<MeshLod> lods) { lods_ = std::move(lods); }
    const std::vector<MeshLod>& lods() const { return lods_; }
    // The version to draw at a screen radius in pixels: a level of detail, or nullptr for this mesh.
    const std::shared_ptr<const Mesh>* LodFor(float screenRadius) const;

private:
    std::string name_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_{};
    float radius_ = 0.0f;
    std::uint64_t id_;
    std::vector<MeshLod> lods_;
};

}  // namespace mm::render
