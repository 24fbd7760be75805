#pragma once
// The catalogue object "AllAssets": every game asset under its key, in key order. Loaded once through the
// asset service at start-up; all later asset requests are lookups in it.

#include <memory>
#include <string>

#include "host/assets/Asset.h"
#include "host/assets/AssetCatalogue.h"

namespace mm {

class AllAssets_SO final : public Asset {
public:
    static constexpr const char* TypeName = "AllAssets_SO";
    static constexpr const char* AssetName = "AllAssets";

    AllAssets_SO() : Asset(AssetName) {}

    // Asset key -> asset.
    AssetMap assets;

    // Registers "AllAssets" with the content registry: loading it builds the catalogue of the asset folder
    // (DataPaths::AssetFolder()) at that moment. Does nothing when it is registered already.
    static void Register();
    static std::shared_ptr<AllAssets_SO> Build(const std::string& assetFolder);
};

}  // namespace mm
