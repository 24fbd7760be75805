#pragma once
// Where the content code (src/content/) puts what the asset catalogue serves besides files: prefab
// builders under their asset keys ("ItemPrefabs/UI/Main.UI.Canvas", "ItemPrefabs/Rack/...") and catalogue
// objects that the asset service loads by name ("AllAssets"). Registration happens before the catalogue is
// loaded; the registry lives for the whole program.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/assets/Asset.h"
#include "host/assets/PrefabAsset.h"

namespace mm {

class ContentRegistry {
public:
    using ObjectFactory = std::function<std::shared_ptr<Asset>()>;

    // --- prefabs ---
    // Registers (or replaces) the builder of the prefab under key.
    static void RegisterPrefab(const std::string& key, PrefabAsset::Builder builder);
    static bool UnregisterPrefab(const std::string& key);
    static bool HasPrefab(const std::string& key);
    // A prefab asset for key, or nullptr.
    static std::shared_ptr<PrefabAsset> MakePrefab(const std::string& key);
    // Every registered prefab key, sorted.
    static std::vector<std::string> PrefabKeys();

    // --- catalogue objects ---
    // Registers (or replaces) the factory of a named object the asset service loads ("AllAssets").
    static void RegisterObject(const std::string& name, ObjectFactory factory);
    static bool UnregisterObject(const std::string& name);
    static bool HasObject(const std::string& name);
    // Runs the factory of name; nullptr when none is registered or it made nothing.
    static std::shared_ptr<Asset> MakeObject(const std::string& name);
};

}  // namespace mm
