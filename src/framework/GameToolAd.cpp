// GameTool's rewarded-video wrapper: the one way the game shows a rewarded video.

#include <utility>

#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"

namespace mm {
namespace {
constexpr const char* VideoLoadingTip = "tips.视频加载中";
}  // namespace

void GameTool::ShowRewordAD(const std::string& sceneName, std::function<void()> onComplete) {
    TavroSdk& sdk = TavroSdk::Instance();
    if (!sdk.GetVideoFlag()) {
        try {
            // Converted to std::string because TriggerEvent deduces its argument types, and a bare
            // const char* would count as a different type.
            EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(VideoLoadingTip));
        } catch (const EventTypeMismatch& e) {
            // The string_view picks the overload that always writes; passing e itself would log
            // only while needDebugLogShow is on.
            LogError(std::string_view(e.what()));
        }
        return;
    }
    // The callback owns copies of the scene name and handler, so it doesn't depend on this call's
    // parameters still existing.
    sdk.ShowVideo(
        sceneName,
        [sceneName, onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
            if (onWatchRewardAD) onWatchRewardAD();
            TavroSdk::Instance().Track(analytics::event::vu_rewardAd,
                                       KVItems{{analytics::key::scene, sceneName}}, EventLevel::Level_0);
        },
        nullptr);
}

}  // namespace mm
