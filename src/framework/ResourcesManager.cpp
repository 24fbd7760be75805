/*
 * Object assets are looked up through LoadResources, and each successful LoadAsset call makes a
 * new instance; isCache concerns the asset alone.
 */
#include "framework/ResourcesManager.h"

#include "host/GameObject.h"

namespace mm {

GameObject* ResourcesManager::LoadAsset(const std::string& path, GameObject* parent, bool isCache) {
    const std::shared_ptr<PrefabAsset> prefab = LoadResources<PrefabAsset>(path, isCache);
    return prefab ? prefab->Instantiate(parent) : nullptr;
}

GameObject* ResourcesManager::LoadAsset(const std::string& path, bool isCache) {
    return LoadAsset(path, nullptr, isCache);
}

// Runs only when the cache had no entry; misses are not cached, so a missing path is logged again
// on each request.
void ResourcesManager::ReportLookup(const char* typeName, const std::string& path, bool found) {
    GameTool::Log(std::string("类型:") + typeName);
    if (!found) GameTool::LogError(std::string(ManagerName) + "的LoadResources加载不到资源,路径: " + path);
}

}  // namespace mm
