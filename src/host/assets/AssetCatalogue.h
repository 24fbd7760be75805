#pragma once
// Builds the asset catalogue: every registered prefab, every sound under Audio/Music/ and Audio/Effect/,
// every image under Image/ (with subfolders) of an asset folder, keyed by folder + name without extension
// and kept in key order. Configuration tables and other files are not part of it.

#include <map>
#include <memory>
#include <string>

#include "host/assets/Asset.h"

namespace mm {

// Asset key -> asset, in key order.
using AssetMap = std::map<std::string, std::shared_ptr<Asset>>;

class AssetCatalogue {
public:
    static constexpr const char* MusicFolder = "Audio/Music";
    static constexpr const char* EffectFolder = "Audio/Effect";
    static constexpr const char* ImageFolder = "Image";

    // Loads the catalogue's assets (sound clips through the running engine's audio system). Files that
    // cannot be used are logged and left out.
    static AssetMap Build(const std::string& assetFolder);

    // The key of a file under assetFolder: its relative path with '/' separators, without extension.
    static std::string KeyOf(const std::string& assetFolder, const std::string& file);
};

}  // namespace mm
