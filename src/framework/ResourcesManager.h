#pragma once
// Asset lookups with a cache, and instances of object assets. A manager on the singleton host; the cache
// keeps what it holds for the whole run.

#include <memory>
#include <string>
#include <unordered_map>

#include "framework/AssetsManager.h"
#include "framework/ComponentSingleton.h"
#include "framework/GameTool.h"
#include "host/assets/Asset.h"
#include "host/assets/PrefabAsset.h"

namespace mm {

class GameObject;

class ResourcesManager final : public ComponentSingleton<ResourcesManager> {
public:
    static constexpr const char* ManagerName = "ResourcesManager";

    // Path -> asset looked up with isCache.
    std::unordered_map<std::string, std::shared_ptr<Asset>> htPrefab;

    // The asset under path as a T, or nullptr. A cached path answers from the cache (nullptr when the
    // cached asset is not a T) without a lookup; otherwise the catalogue is asked, and with isCache the
    // asset found is kept.
    template <class T>
    std::shared_ptr<T> LoadResources(const std::string& path, bool isCache) {
        if (auto it = htPrefab.find(path); it != htPrefab.end())
            return std::dynamic_pointer_cast<T>(it->second);
        const AssetsManager* assets = AssetsManager::Instance();
        std::shared_ptr<T> found = assets ? assets->Load<T>(path) : nullptr;
        ReportLookup(T::TypeName, path, found != nullptr);
        if (found && isCache) htPrefab[path] = found;
        return found;
    }

    // A new instance of the object asset under path, under parent; nullptr when there is no such asset.
    GameObject* LoadAsset(const std::string& path, GameObject* parent, bool isCache);
    // The same at the top level of the active scene.
    GameObject* LoadAsset(const std::string& path, bool isCache);

private:
    static void ReportLookup(const char* typeName, const std::string& path, bool found);
};

}  // namespace mm
