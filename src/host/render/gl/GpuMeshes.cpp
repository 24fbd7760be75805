/*
 * Uploads a mesh to GL on first request and returns the same buffers afterwards, found by the
 * mesh's id. Each entry holds only a weak reference, so the cache never keeps a mesh alive, and
 * Sweep frees the buffers of meshes that have gone. Get, Sweep and the destructor all need the GL
 * context current.
 */
#include "host/render/gl/GpuMeshes.h"

#include <cstddef>

namespace mm::render {

GpuMeshes::~GpuMeshes() {
    for (auto& [id, e] : entries_)
        Free(e);
}

// Entry has no destructor of its own, so its GL names must be released here before it is dropped.
void GpuMeshes::Free(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    e = Entry{};
}

// The mesh must not be null. A known id returns at once without comparing data, so vertices
// changed under the same id are not uploaded again. The reference holds until Sweep erases the
// entry.
const GpuMeshes::Entry& GpuMeshes::Get(const std::shared_ptr<const Mesh>& mesh) {
    auto it = entries_.find(mesh->id());
    if (it != entries_.end()) return it->second;
    Entry e;
    e.mesh = mesh;
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(MeshVertex)),
                 mesh->vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
                 mesh->indices().data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // Unbound, so that index buffers or attributes set up later do not alter this mesh's vertex
    // array.
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(mesh->indices().size());
    return entries_.emplace(mesh->id(), e).first->second;
}

void GpuMeshes::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Expired once the last shared owner has let go of the mesh.
        if (it->second.mesh.expired()) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace mm::render
