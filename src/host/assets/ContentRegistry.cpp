/*
 * Keeps two separate process-wide maps, one from key to prefab builder and one from name to object
 * factory. Registering under a name already taken replaces the earlier entry. The Make methods
 * look an entry up and create the asset at that moment, so registration must come before the
 * request that needs it.
 */
#include "host/assets/ContentRegistry.h"

#include <map>

namespace mm {
namespace {
// A static inside the function is built on the first call, so prefabs can be registered during
// static initialisation whatever the order of the source files.
std::map<std::string, PrefabAsset::Builder>& Prefabs() {
    static std::map<std::string, PrefabAsset::Builder> prefabs;
    return prefabs;
}
std::map<std::string, ContentRegistry::ObjectFactory>& Objects() {
    static std::map<std::string, ContentRegistry::ObjectFactory> objects;
    return objects;
}
}  // namespace

// --- prefabs ---

void ContentRegistry::RegisterPrefab(const std::string& key, PrefabAsset::Builder builder) {
    Prefabs()[key] = std::move(builder);
}

bool ContentRegistry::UnregisterPrefab(const std::string& key) {
    return Prefabs().erase(key) > 0;
}

bool ContentRegistry::HasPrefab(const std::string& key) {
    return Prefabs().count(key) > 0;
}

std::shared_ptr<PrefabAsset> ContentRegistry::MakePrefab(const std::string& key) {
    auto it = Prefabs().find(key);
    if (it == Prefabs().end()) return nullptr;
    return std::make_shared<PrefabAsset>(key, it->second);
}

std::vector<std::string> ContentRegistry::PrefabKeys() {
    std::vector<std::string> keys;
    keys.reserve(Prefabs().size());
    for (const auto& [key, builder] : Prefabs())
        keys.push_back(key);
    return keys;
}

// --- catalogue objects ---

void ContentRegistry::RegisterObject(const std::string& name, ObjectFactory factory) {
    Objects()[name] = std::move(factory);
}

bool ContentRegistry::UnregisterObject(const std::string& name) {
    return Objects().erase(name) > 0;
}

bool ContentRegistry::HasObject(const std::string& name) {
    return Objects().count(name) > 0;
}

std::shared_ptr<Asset> ContentRegistry::MakeObject(const std::string& name) {
    auto it = Objects().find(name);
    // An empty factory counts as no object, since calling an empty std::function would throw.
    if (it == Objects().end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace mm
