/*
 * Supplies the build's settings, taking the override if one is set and otherwise building a new
 * asset on each call.
 */
#include "platform/AppConfig.h"

#include <cstdlib>

#include "host/Version.h"

namespace mm {
namespace {

std::optional<AppConfigAsset>& Override() {
    // Created on first use, so it does not depend on the order of static initialisation.
    static std::optional<AppConfigAsset> asset;
    return asset;
}

}  // namespace

AppConfigAsset AppConfig::BuildAsset() {
    AppConfigAsset asset;
    asset.CHANNEL = AppChannel::Desktop;
    asset.VERSION = BuildVersion();
    if (const char* url = std::getenv(ReviewUrlVariable)) asset.REVIEW_PAGE_URL = url;
    return asset;
}

AppConfigAsset AppConfig::Asset() {
    return Override() ? *Override() : BuildAsset();
}

void AppConfig::OverrideAsset(std::optional<AppConfigAsset> asset) {
    Override() = std::move(asset);
}

int AppConfig::ChannelId(std::string_view channel) {
    // Kept in a local because the iterator points into its map.
    const AppConfigAsset asset = Asset();
    const auto it = asset.CHANNEL_IDS.find(std::string(channel));
    return it == asset.CHANNEL_IDS.end() ? UnsetChannelId : it->second;
}

}  // namespace mm
