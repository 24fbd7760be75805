#pragma once
// A 2D image asset (a PNG under assets/Image/...): its file and size. The pixels are decoded only when
// asked for (the renderer uploads them and lets them go), so the catalogue holds no image data.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/assets/Asset.h"

namespace mm {

// Decoded pixels: RGBA, 8 bits per channel, rows from the top of the image.
struct TexturePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class TextureAsset final : public Asset {
public:
    static constexpr const char* TypeName = "TextureAsset";

    TextureAsset(std::string key, std::string path, int width, int height);

    // Reads the image's size from its file; nullptr, logged, when it is missing or not an image.
    static std::shared_ptr<TextureAsset> FromFile(std::string key, const std::string& path);

    const std::string& path() const { return path_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Decodes the file; nullopt, logged, when it cannot be decoded.
    std::optional<TexturePixels> LoadPixels() const;
    // Decodes any image file to RGBA without logging; on failure the decoder's reason goes to failure.
    static std::optional<TexturePixels> DecodeFile(const std::string& path, std::string* failure = nullptr);

private:
    std::string path_;
    int width_;
    int height_;
};

}  // namespace mm
