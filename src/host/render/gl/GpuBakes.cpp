/*
 * Uploads baked light to GL on first request and hands out the same copy afterwards, found by the
 * bake's id. Get stamps the copy with the caller's frame number, and Sweep frees those whose stamp
 * is too old, so Get has to be called in each frame that draws a bake. The entries own their GL
 * names but are plain values, so Free is what releases them, with the context current.
 */
#include "host/render/gl/GpuBakes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace mm::render {

GpuBakes::~GpuBakes() {
    for (auto& [id, e] : entries_)
        Free(e);
}

void GpuBakes::Free(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    if (e.texture) glDeleteTextures(1, &e.texture);
    // Zeroed names make a second Free of the same entry do nothing.
    e = Entry{};
}

// The reference stays valid while other bakes are added, until Sweep erases this entry. Content is
// not compared: changed light needs a new id to be uploaded.
const GpuBakes::Entry& GpuBakes::Get(const BakedLight& baked, long frame) {
    auto it = entries_.find(baked.id);
    if (it != entries_.end()) {
        it->second.lastFrame = frame;
        return it->second;
    }
    Entry e;
    e.lastFrame = frame;
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(baked.vertices.size() * sizeof(BakedVertex)),
                 baked.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records the index buffer binding, so it has to be bound before this.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(baked.indices.size() * sizeof(std::uint32_t)), baked.indices.data(),
                 GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(BakedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BakedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BakedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BakedVertex, uv)));
    glEnableVertexAttribArray(LightUvAttribute);
    glVertexAttribPointer(LightUvAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BakedVertex, lightUv)));
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(baked.indices.size());

    // On the unit the scene pass samples light textures from: the material's texture on unit 0 stays bound.
    glGenTextures(1, &e.texture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Eight bits a channel scaled to the brightest texel: the software rasteriser filters those fastest.
    float brightest = 1e-6f;
    // The scale starts just above zero, so an all-black or empty bake does not divide by zero
    // below.
    for (const glm::vec3& t : baked.texels)
        brightest = std::max({brightest, t.r, t.g, t.b});
    // With a brightest channel of 4, a texel of 1 is stored as round(0.25 * 255) = 64 and reads
    // back as 64 / 255 * 4, about 1.004. The shader side has to multiply by this scale.
    e.scale = brightest;
    std::vector<std::uint8_t> bytes(baked.texels.size() * 4);
    for (std::size_t i = 0; i < baked.texels.size(); ++i) {
        for (int k = 0; k < 3; ++k)
            bytes[i * 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(
                std::lround(std::clamp(baked.texels[i][k] / brightest, 0.0f, 1.0f) * 255.0f));
        bytes[i * 4 + 3] = 255;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, baked.width, baked.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bytes.data());
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, so it must be
    // replaced.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Unit 0 is made active again, so that later binds which do not choose a unit land there and
    // leave the light texture alone.
    glActiveTexture(GL_TEXTURE0);
    return entries_.emplace(baked.id, e).first->second;
}

void GpuBakes::Sweep(long before) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A copy stamped exactly `before` stays: with before = 100, frame 99 is freed and frame
        // 100 kept.
        if (it->second.lastFrame < before) {
            Free(it->second);
            // Erasing returns the next entry; advancing the old iterator would be invalid.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace mm::render
