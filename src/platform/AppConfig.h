#pragma once
// Reads the channel configuration resource "AppConfigAsset" on each access. The build's resource is
// compiled in (BuildAsset); tests may put another in its place.

#include <optional>
#include <string>
#include <string_view>

#include "platform/AppConfigAsset.h"

namespace mm {

class AppConfig {
public:
    static constexpr int UnsetChannelId = -1;

    // --- the resource ---
    static AppConfigAsset Asset();
    // This build's resource: the desktop channel, the program's version, the review page address from
    // MINIMART_REVIEW_URL (none when unset).
    static AppConfigAsset BuildAsset();
    // Puts another resource in place of the build's (tests); nullopt restores the build's.
    static void OverrideAsset(std::optional<AppConfigAsset> asset);

    // --- fields ---
    static AppChannel CHANNEL() { return Asset().CHANNEL; }
    static std::string VERSION() { return Asset().VERSION; }
    static BuildType BUILD_TYPE() { return Asset().BUILD_TYPE; }
    static std::string BUILD_DATE_TIME() { return Asset().BUILD_DATE_TIME; }
    static float DESKTOP_VIDEO_SECONDS() { return Asset().DESKTOP_VIDEO_SECONDS; }
    static std::string REVIEW_PAGE_URL() { return Asset().REVIEW_PAGE_URL; }
    // The environment variable that gives the desktop build its review page address.
    static constexpr const char* ReviewUrlVariable = "MINIMART_REVIEW_URL";
    // The channel id of a channel ("WeChat", "Douyin" ...), UnsetChannelId when it has none.
    static int ChannelId(std::string_view channel);
};

}  // namespace mm
