#pragma once
// Textures and sprites by asset key, kept in memory for the run. A key names either a texture made in code
// (Register; the built-in sprites "Builtin/..." of SpriteFactory are made on first use) or a PNG under the
// assets folder: "<assets>/<key>" with ".png" added when the key has no extension. Keys that leave the
// assets folder (absolute, or with "..") are refused. The GL side uploads each entry once per version.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec4.hpp>

#include "host/render/Bitmap.h"

namespace mm::render {

struct TextureEntry {
    Bitmap bitmap;
    // Nine-slice borders in pixels: left, bottom, right, top (0 for none).
    glm::vec4 border{0.0f};
    // Bumped when the entry is replaced.
    std::uint32_t version = 1;
    // Repeat (materials that tile) rather than clamp at the edges.
    bool repeat = false;
};

class TextureLibrary {
public:
    static TextureLibrary& Get();

    // Registers (or replaces) a texture made in code.
    void Register(const std::string& key, Bitmap bitmap, glm::vec4 border = glm::vec4(0.0f),
                  bool repeat = false);
    // The texture of a key, loaded on first use; nullptr (logged once) when it cannot be found or read.
    const TextureEntry* Find(std::string_view key);
    bool Contains(std::string_view key) const;
    // Drops every loaded and registered texture.
    void Clear();

    // Whether a key may be read from the assets folder.
    static bool IsSafeAssetKey(std::string_view key);

private:
    std::unordered_map<std::string, std::unique_ptr<TextureEntry>> entries_;
    std::unordered_map<std::string, bool> failed_;
};

}  // namespace mm::render
