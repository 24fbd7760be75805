#pragma once
// The GPU copies of meshes: one vertex array per mesh with its vertex and index buffers, made on first draw
// and freed once the mesh itself is gone (Sweep).

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "host/render/Mesh.h"

namespace mm::render {

class GpuMeshes {
public:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indexCount = 0;
    };

    GpuMeshes() = default;
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    // The uploaded mesh (its vertex array bound to attributes 0 position, 1 normal, 2 uv).
    const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the copies of meshes that no longer exist.
    void Sweep();
    std::size_t size() const { return entries_.size(); }

private:
    static void Free(Entry& e);
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace mm::render
