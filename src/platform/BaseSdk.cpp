/*
 * Supplies the behaviour a channel inherits for whatever it does not override. Support queries
 * answer false, and the video, sharing and sidebar requests run their failure callback at once,
 * inside the call, so their caller is not left waiting. Creation goes through the public OnCreate,
 * and toasts are passed back to the facade, which shows its own.
 */
#include "platform/BaseSdk.h"

#include <nlohmann/json.hpp>

#include "platform/SdkText.h"
#include "platform/TavroSdk.h"

namespace mm {

// The listener is stored before the derived start-up runs, so that an implementation can already
// use Listener() inside its own OnCreate().
void BaseSdk::OnCreate(BaskSdkListener* listener) {
    listener_ = listener;
    OnCreate();
}

// Neither callback runs here; an implementation that reports a login result has to override this.
void BaseSdk::Login(Callback /*success*/, Callback /*fail*/) {
    TavroSdk::Log("[BaseSdk] Login 空实现！");
}

bool BaseSdk::HasVideo() {
    TavroSdk::Log("[BaseSdk] HasVideo 默认返回:false");
    return false;
}

void BaseSdk::ShowVideo(const std::string& sceneName, Callback /*success*/, Callback fail) {
    TavroSdk::Log("[BaseSdk] ShowVideo 空实现！sceneName：" + sceneName + " 触发失败回调");
    if (fail) fail();
}

bool BaseSdk::HasInters() {
    TavroSdk::Log("[BaseSdk] HasInters 默认返回:false");
    return false;
}

// No showing or closing is reported to the listener from here.
void BaseSdk::ShowInters() {
    TavroSdk::Log("[BaseSdk] ShowInters 空实现！");
}

void BaseSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    TavroSdk::Log("[BaseSdk] Track  未实现！ eventName：" + eventName + " items：" + items.ToJsonString() +
                  " level：" + EventLevelName(level));
}

void BaseSdk::TrackUserProperty(const KVItems& items) {
    TavroSdk::Log("[BaseSdk] TrackUserProperty  未实现！  items：" + items.ToJsonString());
}

// An empty text stands for no configuration, so the callback still runs exactly once.
void BaseSdk::RequestRemoteConfig(TextCallback complete) {
    TavroSdk::Log("[BaseSdk] RequestRemoteConfig  不支持！ 返回空");
    if (complete) complete("");
}

bool BaseSdk::CanRecord() {
    TavroSdk::Log("[BaseSdk] CanRecord 不支持！返回false");
    return false;
}

bool BaseSdk::StartRecord() {
    TavroSdk::Log("[BaseSdk] StartRecord 不支持！返回false");
    return false;
}

bool BaseSdk::StopRecord() {
    TavroSdk::Log("[BaseSdk] StopRecord 不支持！返回false");
    return false;
}

float BaseSdk::GetRecordDuration() {
    TavroSdk::Log("[BaseSdk] GetRecordDuration 不支持！返回0");
    return 0.0f;
}

bool BaseSdk::CanShareRecord() {
    TavroSdk::Log("[BaseSdk] CanShareRecord 不支持！返回false");
    return false;
}

void BaseSdk::ShareRecord(Callback /*success*/, FailCallback fail, Callback /*cancel*/,
                          const std::string& title, const std::vector<std::string>& topics) {
    // The replace handler matters because titles and topics are free text: with the default
    // handler, dump() throws on invalid UTF-8.
    const std::string topicsJson =
        nlohmann::ordered_json(topics).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    TavroSdk::Log("[BaseSdk] ShareRecord 不支持！触发失败回调，title：" + title + "  topics：" + topicsJson);
    if (fail) fail("no support");
}

void BaseSdk::ClearRecord() {}

void BaseSdk::ShareApp(Callback /*success*/, Callback fail) {
    TavroSdk::Log("[BaseSdk] ShareApp 不支持！触发失败回调");
    if (fail) fail();
}

bool BaseSdk::IsSupportSidebar() {
    TavroSdk::Log("[BaseSdk] IsSupportSidebar 不支持,返回false");
    return false;
}

bool BaseSdk::IsEnterFromSidebar() {
    TavroSdk::Log("[BaseSdk] IsEnterFromSidebar 不支持,返回false");
    return false;
}

void BaseSdk::NavigateToSidebar(Callback /*success*/, FailCallback fail) {
    TavroSdk::Log("[BaseSdk] NavigateToSidebar 不支持，触发失败回调");
    if (fail) fail("not support");
}

// Unlike the other defaults this one does real work, and the id it returns is the facade's.
int BaseSdk::ShowToast(const std::string& text, bool blocksRaycasts, float duration) {
    TavroSdk::Log("[BaseSdk] ShowToast text:" + text + " duration:" + FormatSdkNumber(duration));
    return TavroSdk::Instance().ShowOwnToast(text, blocksRaycasts, duration);
}

}  // namespace mm
