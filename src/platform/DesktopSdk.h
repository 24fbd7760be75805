#pragma once
// The desktop channel, the implementation of the shipped desktop game:
// - initialisation and login succeed at once;
// - analytics events and user properties are appended as JSON lines to analytics.jsonl in the data folder;
// - a rewarded video is an in-game overlay with a sponsor card and a countdown (AppConfig's
//   DESKTOP_VIDEO_SECONDS, 5 s by default): watched to the end it succeeds, closed early it fails;
// - the remote configuration is the text of remote_config.json in the data folder ("" without one), read
//   off the game thread so that the facade's time-out holds even for a slow file;
// - recording, sharing and the sidebar keep BaseSdk's unsupported defaults.

#include <cstddef>
#include <string>

#include "host/Object.h"
#include "platform/AnalyticsLog.h"
#include "platform/BaseSdk.h"

namespace mm {

class RewardVideoOverlay;

class DesktopSdk final : public BaseSdk {
public:
    static constexpr const char* RemoteConfigFileName = "remote_config.json";
    // A larger remote configuration file is refused (answered as "").
    static constexpr std::size_t MaxRemoteConfigBytes = 1024 * 1024;

    DesktopSdk() = default;
    ~DesktopSdk() override;

    void InitSdk(Callback success, Callback fail) override;
    void Login(Callback success, Callback fail) override;
    // There is always a video to show (while an engine runs to show it in).
    bool HasVideo() override;
    // A request while a video shows replaces it.
    void ShowVideo(const std::string& sceneName, Callback success, Callback fail) override;
    void Track(const std::string& eventName, const KVItems& items, EventLevel level) override;
    void TrackUserProperty(const KVItems& items) override;
    void RequestRemoteConfig(TextCallback complete) override;

    // The video showing, or nullptr.
    RewardVideoOverlay* CurrentVideo() const;
    // remote_config.json in the current data folder.
    static std::string RemoteConfigPath();

protected:
    void OnCreate() override;

private:
    std::string NextSponsor();

    AnalyticsLog analytics_;
    Handle<RewardVideoOverlay> video_;
    std::size_t sponsorIndex_ = 0;
};

}  // namespace mm
