/*
 * Puts one facade between the game and the channel's implementation. The first Instance() call
 * creates it and runs Init, which makes the host object, picks the class bound to the current
 * channel and hands it the listener. Later calls are mostly forwarded to _sdk, which may be empty
 * and is therefore tested first. A video's answer arrives in FinishVideo, either from the lambdas
 * of ShowVideo or through OnRewardVideoCallBack. Timers and the facade's own toast run on the host
 * object, which Host() makes again once its handle is empty.
 */
#include "platform/TavroSdk.h"

#include <atomic>
#include <utility>

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Log.h"
#include "platform/ActionHandler.h"
#include "platform/AppConfig.h"
#include "platform/DemoSdk.h"
#include "platform/SdkClassRegistry.h"
#include "platform/TavroSdkHost.h"
#include "platform/TavroToast.h"

namespace mm {
namespace {

// The facade's address for the unlocked first test of Instance().
std::atomic<TavroSdk*> g_facade{nullptr};

}  // namespace

TavroSdk::TavroSdk(Key) {}

// The order matters: dropping the life token first makes late video answers harmless, and the
// implementation goes before the listener because it was given a raw pointer to it in OnCreate.
// The host may already be gone with its engine, hence the handle test.
TavroSdk::~TavroSdk() {
    life_.reset();
    _sdk.reset();
    _sdkListener.reset();
    if (TavroSdkHost* host = host_.Get()) GameObject::DestroyImmediate(host->gameObject());
}

// --- the facade ---

TavroSdk& TavroSdk::Instance() {
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the constructed object. Only callers that find null take the lock, and they test
    // _instance again under it, since another thread may have created it meanwhile.
    if (TavroSdk* facade = g_facade.load(std::memory_order_acquire)) return *facade;
    std::lock_guard<std::mutex> guard(_lock);
    if (!_instance) {
        _instance = std::make_unique<TavroSdk>(Key{});
        // Published before Init, so that an implementation reaching the facade while it is created does not
        // wait on the lock it holds.
        g_facade.store(_instance.get(), std::memory_order_release);
        _instance->Init();
    }
    return *_instance;
}

AppChannel TavroSdk::Channel() {
    return AppConfig::CHANNEL();
}

// The shared pointer is cleared before the object dies, so the unlocked path cannot hand out a
// facade under destruction. A later Instance() builds a new one.
void TavroSdk::Shutdown() {
    std::lock_guard<std::mutex> guard(_lock);
    g_facade.store(nullptr, std::memory_order_release);
    _instance.reset();
}

std::map<AppChannel, SDKBindingItem> TavroSdk::DefaultBindings() {
    // The native channel implementations are separate libraries; a build that does not contain one finds
    // no class of that name, and the facade then runs without implementation.
    return {
        {AppChannel::WeChat, {"mm::WeChatSdk", true, "wx"}},
        {AppChannel::Vivo, {"mm::VivoSdk", false, "vivo"}},
        {AppChannel::Oppo, {"mm::OppoSdk", false, "oppo"}},
        {AppChannel::Google, {"mm::GoogleSdk", false, "gp"}},
        {AppChannel::PublisherAndroid, {"mm::PublisherAndroidSdk", false, "pa"}},
        {AppChannel::PublisherLite, {"mm::PublisherLiteSdk", false, "pl"}},
        {AppChannel::Douyin_Android, {"mm::DouyinAndroidSdk", true, "dy"}},
        {AppChannel::Douyin_IOS, {"mm::DouyinIosSdk", true, "dyi"}},
        {AppChannel::IOS_Mainland, {"mm::IosMainlandSdk", false, "ios"}},
        {AppChannel::IOS_Overseas, {"mm::IosOverseasSdk", false, "iosg"}},
        {AppChannel::Kuaishou_Android, {"mm::KuaishouAndroidSdk", true, "ks"}},
        {AppChannel::Kuaishou_Web, {"mm::KuaishouWebSdk", true, "ksw"}},
        {AppChannel::Huawei, {"mm::HuaweiSdk", false, "hw"}},
        {AppChannel::Bilibili, {"mm::BilibiliSdk", false, "bili"}},
        {AppChannel::Desktop, {"mm::DesktopSdk", false, "pc"}},
        {AppChannel::Test, {"mm::TavroTestSdk", false, "test"}},
    };
}

// The table can be changed, but Init reads it once; a changed row takes effect only for a facade
// created afterwards.
std::map<AppChannel, SDKBindingItem>& TavroSdk::SdkBindings() {
    // (The binding table's customary name, _SdkBindings, is reserved in C++.)
    static std::map<AppChannel, SDKBindingItem> sdkBindings = DefaultBindings();
    return sdkBindings;
}

// LOG_MODE silences these lines only; LogError writes regardless of it.
void TavroSdk::Log(std::string_view text) {
    if (!LOG_MODE) return;
    mm::Log::Info(std::string(LogTag) + " " + std::string(text));
}

void TavroSdk::LogError(std::string_view text) {
    mm::Log::Error(std::string(LogTag) + " " + std::string(text));
}

void TavroSdk::Init() {
    // The host object is made now (it survives scene changes) and again in a later engine when needed.
    Host();
    // Cloud archives are not used by the game; no local archive server is started for any channel.
    const AppChannel channel = Channel();
    Log("[TavroSdk] Channel:" + AppChannelName(channel));
    BuildImplementation(channel);
    // OnCreate runs after _sdk is assigned, so an implementation that calls back into the facade
    // from there already finds itself in place.
    if (_sdk) _sdk->OnCreate(_sdkListener.get());
}

// The two failures end differently. A channel without a row gets DemoSdk, while a row whose class
// is not registered leaves _sdk empty: WeChat, for example, has a row, but "mm::WeChatSdk" is not
// among the registry's built-in classes.
void TavroSdk::BuildImplementation(AppChannel channel) {
    _sdkListener = std::make_unique<BaskSdkListener>(*this);
    const auto binding = SdkBindings().find(channel);
    if (binding == SdkBindings().end()) {
        LogError("未绑定SDK Class Channel:" + AppChannelName(channel) + " 采用默认实现：DemoSdk");
        _sdk = std::make_unique<DemoSdk>();
        return;
    }
    _sdk = SdkClassRegistry::Create(binding->second.ClassFullName);
    if (!_sdk) {
        LogError("未找到SDK Class:" + binding->second.ClassFullName + " Channel:" + AppChannelName(channel) +
                 " 平台服务无实现");
    }
}

// Returns null when no engine exists, so callers must test the result.
TavroSdkHost* TavroSdk::Host() {
    if (TavroSdkHost* host = host_.Get()) return host;
    if (!Engine::Exists()) return nullptr;
    GameObject* object = GameObject::Create(HostName);
    GameObject::DontDestroyOnLoad(object);
    host_.Reset(object->AddComponent<TavroSdkHost>());
    return host_.Get();
}

// --- start-up ---

void TavroSdk::InitSdk(Callback success, Callback fail) {
    // Without an implementation neither callback is called; the same holds for Login, ShareRecord,
    // ShareApp and NavigateToSidebar.
    if (_sdk) _sdk->InitSdk(std::move(success), std::move(fail));
}

void TavroSdk::Login(Callback success, Callback fail) {
    if (_sdk) _sdk->Login(std::move(success), std::move(fail));
}

// --- adverts ---

bool TavroSdk::GetVideoFlag() {
    return _sdk && _sdk->HasVideo();
}

bool TavroSdk::HasVideo() {
    Log("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag");
    return GetVideoFlag();
}

// Without an implementation nothing is stored and no callback follows; GetVideoFlag is false in
// that case. A new call replaces the callbacks of a video still in progress, which are then never
// called.
void TavroSdk::ShowVideo(const std::string& sceneName, Callback success, Callback fail) {
    if (!_sdk) return;
    _videoSuccess = std::move(success);
    _videoFail = std::move(fail);
    // The number ties an answer to its video. If video 1 is still open when ShowVideo starts video
    // 2, a late answer carrying 1 no longer equals videoRequest_ and is dropped.
    const int request = ++videoRequest_;
    videoPending_ = true;
    // The implementation may answer after Shutdown(); the life token keeps that answer from a dead facade.
    const std::weak_ptr<char> life = life_;
    auto report = [this, life, request](bool watched) {
        if (!life.expired()) FinishVideo(request, watched);
    };
    _sdk->ShowVideo(
        sceneName, [report] { report(true); }, [report] { report(false); });
}

// This path carries no number, so the answer goes to the latest video and is ignored when none is
// pending.
void TavroSdk::OnRewardVideoCallBack(bool success) {
    FinishVideo(videoRequest_, success);
}

void TavroSdk::FinishVideo(int request, bool success) {
    // Only the video in progress counts, and only once.
    if (!videoPending_ || request != videoRequest_) return;
    // The state is cleared and the callbacks are moved out before either is called, so a callback
    // can start the next video without its new callbacks being wiped here.
    videoPending_ = false;
    Callback onSuccess = std::move(_videoSuccess);
    Callback onFail = std::move(_videoFail);
    // A moved-from std::function is in an unspecified state, so both are emptied explicitly.
    _videoSuccess = nullptr;
    _videoFail = nullptr;
    if (success) {
        // The caller's own callback comes before the event's subscribers; a failure raises no
        // event.
        if (onSuccess) onSuccess();
        OnVideoRewardSuccessEvent.Raise();
    } else if (onFail) {
        onFail();
    }
}

bool TavroSdk::GetIntersFlag() {
    return _sdk && _sdk->HasInters();
}

bool TavroSdk::HasInters() {
    Log("[SDK调用成功] HasInters 已过时 请改用 GetIntersFlag");
    return GetIntersFlag();
}

void TavroSdk::ShowInters(Callback onShow, Callback onClose) {
    if (!_sdk) return;
    // Stored before the implementation is called, as it may report back from within ShowInters.
    // Both stay set until the next call replaces them.
    _interOnShow = std::move(onShow);
    _intersClose = std::move(onClose);
    _sdk->ShowInters();
}

void TavroSdk::OnIntersShowCallBack() {
    if (_interOnShow) _interOnShow();
}

void TavroSdk::OnExtraCallBack(int code) {
    constexpr int IntersClosed = 0;
    // Codes other than 0 are ignored.
    if (code == IntersClosed && _intersClose) _intersClose();
}

// --- analytics ---

void TavroSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    if (_sdk) _sdk->Track(eventName, items, level);
}

void TavroSdk::Track(const std::string& eventName, const std::string& field,
                     std::optional<KVItems::Value> value, EventLevel level) {
    constexpr int MissingValue = 1;
    KVItems items;
    // A field without a value is sent as 1, so Track("open", "count", std::nullopt) reports count
    // = 1.
    items.Add(field, value ? *value : KVItems::Value(MissingValue));
    Track(eventName, items, level);
}

void TavroSdk::TrackUserProperty(const KVItems& items) {
    // The switch holds back user properties only; events still go out through Track.
    if (!UserPropertyIsEnable) return;
    if (_sdk) _sdk->TrackUserProperty(items);
}

// --- remote configuration ---

void TavroSdk::RequestRemoteConfig(TextCallback complete, float timeOut) {
    if (!_sdk) {
        // The empty text is also what a time-out delivers, so a caller handles both cases alike.
        if (complete) complete("");
        return;
    }
    // The reply and the time-out race; whichever comes first completes, the other finds nothing to call.
    auto handler = std::make_shared<ActionHandler<std::string>>(std::move(complete));
    // Both lambdas share the handler, which keeps it alive until the later one is released. With a
    // time-out of 0.2 s, a reply after 0.15 s completes the request and the timer then does
    // nothing.
    _sdk->RequestRemoteConfig([handler](const std::string& text) { handler->Invoke(text, true); });
    StartDelayedCallback(timeOut, [handler] { handler->Invoke("", true); });
}

// --- screen recording and sharing ---

bool TavroSdk::CanRecord() {
    return _sdk && _sdk->CanRecord();
}
bool TavroSdk::StartRecord() {
    return _sdk && _sdk->StartRecord();
}
bool TavroSdk::StopRecord() {
    return _sdk && _sdk->StopRecord();
}
float TavroSdk::GetRecordDuration() {
    // Zero also stands for a missing implementation.
    return _sdk ? _sdk->GetRecordDuration() : 0.0f;
}
bool TavroSdk::CanShareRecord() {
    return _sdk && _sdk->CanShareRecord();
}

void TavroSdk::ShareRecord(Callback success, FailCallback fail, Callback cancel, const std::string& title,
                           const std::vector<std::string>& topics) {
    if (_sdk) _sdk->ShareRecord(std::move(success), std::move(fail), std::move(cancel), title, topics);
}

void TavroSdk::ClearRecord() {
    if (_sdk) _sdk->ClearRecord();
}

void TavroSdk::ShareApp(Callback success, Callback fail) {
    if (_sdk) _sdk->ShareApp(std::move(success), std::move(fail));
}

// --- sidebar ---

bool TavroSdk::IsSupportSidebar() {
    return _sdk && _sdk->IsSupportSidebar();
}
bool TavroSdk::IsEnterFromSidebar() {
    return _sdk && _sdk->IsEnterFromSidebar();
}

void TavroSdk::NavigateToSidebar(Callback success, FailCallback fail) {
    if (_sdk) _sdk->NavigateToSidebar(std::move(success), std::move(fail));
}

// --- toast ---

int TavroSdk::ShowToast(const std::string& text, bool blocksRaycasts, float duration) {
    // The implementation's toast takes precedence; the facade's own is the fallback without one.
    if (_sdk) return _sdk->ShowToast(text, blocksRaycasts, duration);
    return ShowOwnToast(text, blocksRaycasts, duration);
}

int TavroSdk::ShowOwnToast(const std::string& text, bool blocksRaycasts, float duration) {
    TavroSdkHost* host = Host();
    // Without an engine there is no host to draw on, and -1 takes the place of the toast's number.
    if (!host) return -1;
    return host->Toast()->Show(text, blocksRaycasts, duration);
}

// --- timers ---

void TavroSdk::WaitTo(float seconds, Callback callback) {
    StartDelayedCallback(seconds, std::move(callback));
}

void TavroSdk::StartDelayedCallback(float delay, Callback callback) {
    // An empty callback is dropped here, so neither the immediate call nor the host's timer
    // receives one.
    if (!callback) return;
    TavroSdkHost* host = Host();
    if (!host) {
        // Without an engine no time passes; the callback runs now so that whoever waits still gets it.
        mm::Log::Warning(std::string(LogTag) + " [TavroSdk] 没有运行中的引擎，延时回调立即执行");
        callback();
        return;
    }
    host->After(delay, std::move(callback));
}

}  // namespace mm
