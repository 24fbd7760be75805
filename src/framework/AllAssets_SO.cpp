/*
 * Connects the asset catalogue to the content registry through a factory, which wraps the map
 * built from the asset folder in a shared asset object.
 */
#include "framework/AllAssets_SO.h"

#include "host/DataPaths.h"
#include "host/assets/ContentRegistry.h"

namespace mm {

void AllAssets_SO::Register() {
    // AssetsManager calls this from Awake, so it has to tolerate repeated calls.
    if (ContentRegistry::HasObject(AssetName)) return;
    ContentRegistry::RegisterObject(AssetName, [] { return Build(DataPaths::AssetFolder()); });
}

std::shared_ptr<AllAssets_SO> AllAssets_SO::Build(const std::string& assetFolder) {
    auto catalogue = std::make_shared<AllAssets_SO>();
    catalogue->assets = AssetCatalogue::Build(assetFolder);
    return catalogue;
}

}  // namespace mm
