#pragma once
// The implementation of test builds (channel Test): answers at once and successfully, and records every
// call so that tests can check what the game asked for and what it tracked.
//
//   TavroTestSdk& sdk = TavroTestSdk::Install();   // the facade now serves the Test channel
//   ... run the game ...
//   EXPECT_EQ(sdk.TrackedNamed("vu_rewardAd").size(), 1u);

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/BaseSdk.h"

namespace mm {

class TavroTestSdk final : public BaseSdk {
public:
    struct TrackedEvent {
        std::string eventName;
        KVItems items;
        EventLevel level = EventLevel::Level_0;
    };

    // --- installing ---
    // Configures the Test channel (restoring its binding row) and rebuilds the facade; answers its
    // implementation. Undo with AppConfig::OverrideAsset(std::nullopt) and TavroSdk::Shutdown().
    static TavroTestSdk& Install();
    // The facade's implementation when it is a TavroTestSdk, else nullptr.
    static TavroTestSdk* Current();

    // --- what was asked, in order ---
    // Every operation by name ("InitSdk", "Login", "HasVideo", "ShowVideo", "Track" ...).
    std::vector<std::string> calls;
    std::vector<TrackedEvent> tracked;
    std::vector<KVItems> userProperties;
    std::vector<std::string> videoScenes;
    std::vector<TrackedEvent> TrackedNamed(std::string_view eventName) const;
    int CallCount(std::string_view operation) const;

    // --- how it answers (by default at once and successfully) ---
    // The next this many InitSdk / Login calls answer with fail instead of success.
    int initSdkFailures = 0;
    int loginFailures = 0;
    bool videoReady = true;
    bool videoSucceeds = true;
    // The remote configuration text answered at once...
    std::string remoteConfig;
    // ... unless held: then the requests wait for ReplyRemoteConfig.
    bool holdRemoteConfig = false;
    // Answers every held remote-configuration request with text.
    void ReplyRemoteConfig(const std::string& text);
    // While set, a video plays until FinishVideos ends it (watched to the end or closed early).
    bool holdVideo = false;
    void FinishVideos(bool watched);

    // --- operations ---
    void InitSdk(Callback success, Callback fail) override;
    void Login(Callback success, Callback fail) override;
    bool HasVideo() override;
    void ShowVideo(const std::string& sceneName, Callback success, Callback fail) override;
    bool HasInters() override;
    void ShowInters() override;
    void Track(const std::string& eventName, const KVItems& items, EventLevel level) override;
    void TrackUserProperty(const KVItems& items) override;
    void RequestRemoteConfig(TextCallback complete) override;
    bool CanRecord() override;
    bool StartRecord() override;
    bool StopRecord() override;
    float GetRecordDuration() override;
    bool CanShareRecord() override;
    void ShareRecord(Callback success, FailCallback fail, Callback cancel, const std::string& title,
                     const std::vector<std::string>& topics) override;
    void ClearRecord() override;
    void ShareApp(Callback success, Callback fail) override;
    bool IsSupportSidebar() override;
    bool IsEnterFromSidebar() override;
    void NavigateToSidebar(Callback success, FailCallback fail) override;
    int ShowToast(const std::string& text, bool blocksRaycasts, float duration) override;

protected:
    void OnCreate() override;

private:
    std::vector<TextCallback> heldRemoteConfig_;
    std::vector<std::pair<Callback, Callback>> heldVideos_;
};

}  // namespace mm
