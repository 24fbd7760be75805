#pragma once
// The single door from the game to the distribution channel: login, rewarded videos, analytics, remote
// configuration, recording and sharing, the sidebar, toasts. At first use the facade picks the
// implementation (a BaseSdk) that the binding table names for the configured channel and forwards every
// call to it; without one, each call takes a harmless result (false, empty, nothing called).
//
// The facade lives for the whole process. Its timers and its toast run on a component of the host object
// "TavroSdk", which survives scene changes and is made again in a new engine.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Object.h"
#include "platform/AppChannel.h"
#include "platform/BaseSdk.h"
#include "platform/BaskSdkListener.h"
#include "platform/EventLevel.h"
#include "platform/KVItems.h"
#include "platform/SDKBindingItem.h"
#include "platform/SdkEvent.h"

namespace mm {

class TavroSdkHost;

class TavroSdk {
    struct Key {};

public:
    using Callback = BaseSdk::Callback;
    using FailCallback = BaseSdk::FailCallback;
    using TextCallback = BaseSdk::TextCallback;

    static constexpr const char* HostName = "TavroSdk";
    // Every facade log line starts with this tag.
    static constexpr const char* LogTag = "[TAVRO]";
    static constexpr const char* DebugMarkerFile = "tavrosdk_debug.bin";

    explicit TavroSdk(Key);
    ~TavroSdk();
    TavroSdk(const TavroSdk&) = delete;
    TavroSdk& operator=(const TavroSdk&) = delete;

    // --- the facade ---
    // Creates the facade on first access (host object, implementation) and answers it.
    static TavroSdk& Instance();
    // The configured channel (AppConfig.CHANNEL).
    static AppChannel Channel();
    // Forgets the facade and its implementation, so that the next Instance() builds both again from the
    // configured channel. For tests; the game never calls it.
    static void Shutdown();
    // The binding table: which implementation class serves which channel.
    static std::map<AppChannel, SDKBindingItem>& SdkBindings();
    // The table this build starts with.
    static std::map<AppChannel, SDKBindingItem> DefaultBindings();

    // Enables the facade's own diagnostic log (the implementations' lines included).
    static inline bool LOG_MODE = false;
    // User properties are reported only while this is on.
    static inline bool UserPropertyIsEnable = true;
    // Raised after every granted rewarded video.
    static inline SdkEvent OnVideoRewardSuccessEvent;

    // The facade log: written (at information level, behind LogTag) only while LOG_MODE is on.
    static void Log(std::string_view text);
    // Always written, at error level.
    static void LogError(std::string_view text);

    // The implementation in use, or nullptr.
    BaseSdk* Sdk() const { return _sdk.get(); }
    bool HasSdk() const { return _sdk != nullptr; }

    // --- start-up ---
    void InitSdk(Callback success, Callback fail);
    void Login(Callback success, Callback fail);

    // --- adverts ---
    bool GetVideoFlag();
    // Old name of GetVideoFlag (logs that it is outdated).
    bool HasVideo();
    // Shows a rewarded video: success once it has been watched (then OnVideoRewardSuccessEvent), fail if not.
    void ShowVideo(const std::string& sceneName, Callback success, Callback fail);
    bool GetIntersFlag();
    // Old name of GetIntersFlag (logs that it is outdated).
    bool HasInters();
    void ShowInters(Callback onShow, Callback onClose);

    // --- analytics ---
    void Track(const std::string& eventName, const KVItems& items, EventLevel level = EventLevel::Level_0);
    // An event with one property; a missing value is sent as the integer 1.
    void Track(const std::string& eventName, const std::string& field, std::optional<KVItems::Value> value,
               EventLevel level = EventLevel::Level_0);
    void TrackUserProperty(const KVItems& items);

    // --- remote configuration ---
    // Completes exactly once: with the implementation's reply, or with "" once timeOut seconds (real time)
    // have passed without one. Without an implementation it completes with "" at once.
    void RequestRemoteConfig(TextCallback complete, float timeOut);

    // --- screen recording and sharing ---
    bool CanRecord();
    bool StartRecord();
    bool StopRecord();
    float GetRecordDuration();
    bool CanShareRecord();
    void ShareRecord(Callback success, FailCallback fail, Callback cancel, const std::string& title,
                     const std::vector<std::string>& topics);
    void ClearRecord();
    void ShareApp(Callback success, Callback fail);

    // --- sidebar ---
    bool IsSupportSidebar();
    bool IsEnterFromSidebar();
    void NavigateToSidebar(Callback success, FailCallback fail);

    // --- toast ---
    // Answers the toast's id (-1 when there is no engine to show it in).
    int ShowToast(const std::string& text, bool blocksRaycasts, float duration);
    // The facade's own toast, which the implementations may use.
    int ShowOwnToast(const std::string& text, bool blocksRaycasts, float duration);

    // --- timers (real time, driven by the host object) ---
    void WaitTo(float seconds, Callback callback);
    void StartDelayedCallback(float delay, Callback callback);
    // The host component (made when missing); nullptr without an engine.
    TavroSdkHost* Host();

    // --- results from the implementation (through BaskSdkListener) ---
    void OnRewardVideoCallBack(bool success);
    void OnIntersShowCallBack();
    void OnExtraCallBack(int code);

private:
    void Init();
    void BuildImplementation(AppChannel channel);
    void FinishVideo(int request, bool success);

    static inline std::unique_ptr<TavroSdk> _instance;
    static inline std::mutex _lock;

    Callback _videoSuccess;
    Callback _videoFail;
    // Numbers the rewarded videos, so that the outcome of a replaced one is not taken for the current one.
    int videoRequest_ = 0;
    bool videoPending_ = false;
    Callback _intersClose;
    Callback _interOnShow;
    std::unique_ptr<BaskSdkListener> _sdkListener;
    std::unique_ptr<BaseSdk> _sdk;
    Handle<TavroSdkHost> host_;
    // Expires with the facade; callbacks handed to the implementation check it.
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace mm
