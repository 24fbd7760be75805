/*
 * Fills one map with the registered prefabs and then with the sound and image files found on disk.
 * Build creates the prefabs first and then hands each content folder to AddFiles, which filters
 * the sorted files by extension, derives the key with KeyOf and calls the loader for that kind.
 * The first asset under a key stays, so the order of these steps decides which of two rivals is
 * kept.
 */
#include "host/assets/AssetCatalogue.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "host/Log.h"
#include "host/assets/AudioClipAsset.h"
#include "host/assets/ContentRegistry.h"
#include "host/assets/TextureAsset.h"

namespace mm {
namespace fs = std::filesystem;
namespace {
constexpr std::array<std::string_view, 2> SoundExtensions = {".wav", ".ogg"};
constexpr std::array<std::string_view, 3> ImageExtensions = {".png", ".jpg", ".jpeg"};

// Changes only the ASCII letters A to Z, so ".PNG" gives ".png" while the bytes of other
// characters pass through untouched, whatever the locale.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

template <std::size_t N>
bool HasExtension(const fs::path& file, const std::array<std::string_view, N>& extensions) {
    const std::string ext = Lower(file.extension().string());
    return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

// The files under folder (subfolders included), sorted by path; none when the folder does not exist.
std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec)) files.push_back(it->path());
    }
    // The iterator reports through ec instead of throwing; after a failure the files found so far
    // are still returned.
    if (ec) Log::Error("assets: cannot list " + folder.string() + ": " + ec.message());
    std::sort(files.begin(), files.end());
    return files;
}

using Loader = std::function<std::shared_ptr<Asset>(std::string key, const std::string& path)>;

template <std::size_t N>
void AddFiles(AssetMap& map, const fs::path& root, const char* folder,
              const std::array<std::string_view, N>& extensions, const Loader& load) {
    for (const fs::path& file : FilesUnder(root / folder)) {
        if (!HasExtension(file, extensions)) continue;
        std::string key = AssetCatalogue::KeyOf(root.string(), file.string());
        // a.ogg sorts before a.wav and both give the key ending in "a", so the wav is left out
        // without being loaded. Had the ogg failed to load, its key would still be free and the
        // wav would get its turn.
        if (map.count(key)) {
            Log::Warning("assets: " + file.string() + " has the key of an earlier asset, left out: " + key);
            continue;
        }
        // load takes the key by value, which leaves the local key intact for the emplace.
        if (std::shared_ptr<Asset> asset = load(key, file.string()))
            map.emplace(std::move(key), std::move(asset));
    }
}
}  // namespace

AssetMap AssetCatalogue::Build(const std::string& assetFolder) {
    AssetMap map;
    for (const std::string& key : ContentRegistry::PrefabKeys())
        map.emplace(key, ContentRegistry::MakePrefab(key));
    const fs::path root(assetFolder);
    const Loader sound = [](std::string key, const std::string& path) -> std::shared_ptr<Asset> {
        return AudioClipAsset::FromFile(std::move(key), path);
    };
    const Loader image = [](std::string key, const std::string& path) -> std::shared_ptr<Asset> {
        return TextureAsset::FromFile(std::move(key), path);
    };
    AddFiles(map, root, MusicFolder, SoundExtensions, sound);
    AddFiles(map, root, EffectFolder, SoundExtensions, sound);
    AddFiles(map, root, ImageFolder, ImageExtensions, image);
    return map;
}

// Works on the path text alone: "assets/Image/a.b.png" under "assets" gives "Image/a.b", as only
// the last extension goes.
std::string AssetCatalogue::KeyOf(const std::string& assetFolder, const std::string& file) {
    fs::path base = fs::path(assetFolder).lexically_normal();
    if (!base.has_filename()) base = base.parent_path();  // "assets/" -> "assets"
    fs::path relative = fs::path(file).lexically_normal().lexically_relative(base);
    relative.replace_extension();
    return relative.generic_string();
}

}  // namespace mm
