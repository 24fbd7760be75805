/*
 * Reads images through stb_image in two stages. FromFile asks only for the dimensions and keeps
 * the path; LoadPixels opens that file again on each call and decodes it. DecodeFile hands its
 * error back as text, which LoadPixels logs.
 */
#include "host/assets/TextureAsset.h"

#include <stb_image.h>

#include <cstring>

#include "host/Log.h"

namespace mm {
namespace {
constexpr int RgbaChannels = 4;

// stb_image may have no reason to give, and a std::string must not be built from null.
std::string DecodeFailure() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unknown reason";
}
}  // namespace

TextureAsset::TextureAsset(std::string key, std::string path, int width, int height)
    : Asset(std::move(key)), path_(std::move(path)), width_(width), height_(height) {}

std::shared_ptr<TextureAsset> TextureAsset::FromFile(std::string key, const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info(path.c_str(), &width, &height, &channels)) {
        Log::Error("assets: not a readable image: " + path + " (" + DecodeFailure() + ")");
        return nullptr;
    }
    return std::make_shared<TextureAsset>(std::move(key), path, width, height);
}

std::optional<TexturePixels> TextureAsset::LoadPixels() const {
    std::string failure;
    std::optional<TexturePixels> pixels = DecodeFile(path_, &failure);
    if (!pixels) Log::Error("assets: cannot decode the image " + path_ + " (" + failure + ")");
    return pixels;
}

std::optional<TexturePixels> TextureAsset::DecodeFile(const std::string& path, std::string* failure) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asks for four channels whatever the file has; channels receives the file's own count, so the
    // size below uses RgbaChannels: 2 x 2 pixels take 16 bytes.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, RgbaChannels);
    if (!data) {
        if (failure) *failure = DecodeFailure();
        return std::nullopt;
    }
    TexturePixels pixels;
    pixels.width = width;
    pixels.height = height;
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * RgbaChannels;
    pixels.rgba.resize(bytes);
    std::memcpy(pixels.rgba.data(), data, bytes);
    // The buffer belongs to stb_image and has to go back through its own free.
    stbi_image_free(data);
    return pixels;
}

}  // namespace mm
