/*
 * Keeps textures by name and loads them on first request. Find looks among the entries, then has
 * SpriteFactory draw a "Builtin/" name or decodes a file from the asset folder, and stores the
 * result through Register. Names that fail are remembered until they are registered or the library
 * is cleared.
 */
#include "host/render/TextureLibrary.h"

#include <optional>

#include "host/DataPaths.h"
#include "host/Log.h"
#include "host/assets/TextureAsset.h"
#include "host/render/SpriteFactory.h"

namespace mm::render {

TextureLibrary& TextureLibrary::Get() {
    static TextureLibrary library;
    return library;
}

void TextureLibrary::Register(const std::string& key, Bitmap bitmap, glm::vec4 border, bool repeat) {
    auto& slot = entries_[key];
    // Registering a key again raises its version, so a user of the entry can tell that the picture
    // changed.
    const std::uint32_t version = slot ? slot->version + 1 : 1;
    // The old entry is destroyed here, so pointers that Find returned for this key must not be
    // kept past this call.
    slot = std::make_unique<TextureEntry>();
    slot->bitmap = std::move(bitmap);
    slot->border = border;
    slot->version = version;
    slot->repeat = repeat;
    failed_.erase(key);
}

bool TextureLibrary::Contains(std::string_view key) const {
    return entries_.contains(std::string(key));
}

void TextureLibrary::Clear() {
    entries_.clear();
    failed_.clear();
}

bool TextureLibrary::IsSafeAssetKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.front() == '\\') return false;
    if (key.find('\0') != std::string_view::npos || key.find(':') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Checks each piece between slashes of either kind: "a/../b" is refused, while "a..b" passes.
    while (start <= key.size()) {
        std::size_t end = key.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = key.size();
        if (key.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

const TextureEntry* TextureLibrary::Find(std::string_view key) {
    const std::string name(key);
    if (auto it = entries_.find(name); it != entries_.end()) return it->second.get();
    // A missing texture is thus tried and logged once, not at every request.
    if (failed_.contains(name)) return nullptr;

    if (SpriteFactory::IsBuiltin(name)) {
        Bitmap bitmap;
        glm::vec4 border(0.0f);
        if (SpriteFactory::Make(name, bitmap, border)) {
            Register(name, std::move(bitmap), border);
            return entries_[name].get();
        }
    } else if (IsSafeAssetKey(name)) {
        std::string path = DataPaths::AssetFolder() + "/" + name;
        const std::size_t slash = name.find_last_of('/');
        // The dot is sought after the last slash: "v1.2/wood" gets ".png" added, "wood.jpg" does
        // not.
        if (name.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) path += ".png";
        std::string failure;
        if (std::optional<TexturePixels> decoded = TextureAsset::DecodeFile(path, &failure)) {
            Bitmap bitmap;
            bitmap.width = decoded->width;
            bitmap.height = decoded->height;
            bitmap.pixels = std::move(decoded->rgba);
            Register(name, std::move(bitmap));
            return entries_[name].get();
        }
        Log::Error("texture " + name + ": cannot read " + path + " (" + failure + ")");
        failed_[name] = true;
        return nullptr;
    }
    Log::Error("texture " + name + ": no such texture");
    failed_[name] = true;
    return nullptr;
}

}  // namespace mm::render
