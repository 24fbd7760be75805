#pragma once
// GPU copies of the texture library's entries (uploaded once per entry version, with mipmaps), a white
// texture for untextured draws, and single-channel textures for rasterised texts.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

#include "host/render/TextureLibrary.h"
#include "host/render/text/TextCache.h"

namespace mm::render {

class GpuTextures {
public:
    GpuTextures() = default;
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    // The texture of an asset key; the white texture when the key is empty or unknown. `entry` (optional)
    // receives the library entry (nullptr for white).
    GLuint Get(const std::string& key, const TextureEntry** entry = nullptr);
    GLuint White();
    // The texture of a rasterised text (made on first use; TextCache's release hook frees it).
    static GLuint ForText(const TextImage& image);
    static void ReleaseText(TextImage& image);
    // A number that changes whenever the texture under a name is made anew (GL reuses freed names): what
    // is drawn with a name shows the same pixels as long as its serial stays.
    static std::uint32_t Serial(GLuint texture);

private:
    struct Uploaded {
        GLuint texture = 0;
        std::uint32_t version = 0;
        const TextureEntry* entry = nullptr;
    };
    static GLuint Upload(const TextureEntry& entry);
    static void Made(GLuint texture);

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    std::unordered_map<std::string, Uploaded, KeyHash, std::equal_to<>> textures_;
    GLuint white_ = 0;
};

}  // namespace mm::render
