#pragma once
// The GPU copies of baked lamp light (see LightBake): per bake its vertex array (attributes 0 position,
// 1 normal, 2 uv, 8 light texture coordinate) with its buffers, and its light texture (half floats,
// filtered). Made on first draw; a copy not drawn for a while is freed (Sweep), since the bakes it came
// from are replaced when what they lit moves.

#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>

#include "host/render/LightBake.h"

namespace mm::render {

class GpuBakes {
public:
    static constexpr GLuint LightUvAttribute = 8;

    struct Entry {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLuint texture = 0;
        GLsizei indexCount = 0;
        float scale = 1.0f;  // the light a texel value of 1 stands for
        long lastFrame = 0;
    };

    GpuBakes() = default;
    ~GpuBakes();
    GpuBakes(const GpuBakes&) = delete;
    GpuBakes& operator=(const GpuBakes&) = delete;

    const Entry& Get(const BakedLight& baked, long frame);
    // Frees the copies not drawn since `before`.
    void Sweep(long before);
    std::size_t size() const { return entries_.size(); }

private:
    static void Free(Entry& e);
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace mm::render
