#pragma once
// The channel configuration resource of the platform services: which channel the build is made for, its
// version and build, and the per-channel ids. The member initialisers are the built-in defaults, used for
// whatever a resource leaves unset.
//
// Channel access tokens and keys are deliberately not part of this resource: a resource ships in the clear
// with the build, so the channel implementations that need secrets read them from their own protected store.

#include <map>
#include <string>

#include "platform/AppChannel.h"

namespace mm {

enum class BuildType : int { Base = 0, Alpha = 1, Beta = 2, RC = 3, Release = 4 };

struct AppConfigAsset {
    AppChannel CHANNEL = AppChannel::PublisherAndroid;
    std::string VERSION = "1.0.0";
    BuildType BUILD_TYPE = BuildType::Release;
    std::string BUILD_DATE_TIME = "230830";
    // Channel ids of the channels that have one (WeChat, Vivo, Oppo, Douyin, Kuaishou, Huawei, Bilibili and
    // ByteDance Android); a channel without an entry is unset (-1).
    std::map<std::string, int> CHANNEL_IDS;
    // Length of a rewarded video of the desktop channel, in seconds.
    float DESKTOP_VIDEO_SECONDS = 5.0f;
    // The address of the game's review page in the store the build ships in; empty: the game has none and
    // does not ask for a rating.
    std::string REVIEW_PAGE_URL;
};

}  // namespace mm
