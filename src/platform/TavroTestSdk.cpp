/*
 * Plays the part of a channel for tests: each operation first appends its name to calls, then
 * takes its answer from the public settings or leaves it to BaseSdk. Answers come before the
 * operation returns, except while videos or remote configuration are held; those callbacks wait in
 * private lists until FinishVideos or ReplyRemoteConfig hands them out. Install comes first, since
 * it makes the facade build this implementation.
 */
#include "platform/TavroTestSdk.h"

#include <algorithm>
#include <utility>

#include "platform/AppConfig.h"
#include "platform/TavroSdk.h"

namespace mm {

// --- installing ---

TavroTestSdk& TavroTestSdk::Install() {
    // A copy, so that the other settings of the current asset carry over and only the channel
    // changes.
    AppConfigAsset asset = AppConfig::Asset();
    asset.CHANNEL = AppChannel::Test;
    AppConfig::OverrideAsset(asset);
    // Puts the default row back whether a test replaced it or erased it.
    TavroSdk::SdkBindings()[AppChannel::Test] = TavroSdk::DefaultBindings().at(AppChannel::Test);
    // Channel and table must be in place before this, because the next Instance(), reached through
    // Current(), builds the implementation from them. A reference from an earlier Install must not
    // be used afterwards.
    TavroSdk::Shutdown();
    return *Current();
}

TavroTestSdk* TavroTestSdk::Current() {
    // Instance() creates the facade when there is none, so even this query can build it. The cast
    // gives nullptr both for another implementation and for none.
    return dynamic_cast<TavroTestSdk*>(TavroSdk::Instance().Sdk());
}

std::vector<TavroTestSdk::TrackedEvent> TavroTestSdk::TrackedNamed(std::string_view eventName) const {
    std::vector<TrackedEvent> found;
    for (const TrackedEvent& e : tracked)
        if (e.eventName == eventName) found.push_back(e);
    return found;
}

int TavroTestSdk::CallCount(std::string_view operation) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), operation));
}

void TavroTestSdk::ReplyRemoteConfig(const std::string& text) {
    // The list is emptied before the first callback runs. A callback that requests again while
    // holding is on lands in the fresh list and waits for the next reply, instead of growing the
    // vector being walked.
    std::vector<TextCallback> waiting;
    waiting.swap(heldRemoteConfig_);
    for (auto& complete : waiting)
        if (complete) complete(text);
}

void TavroTestSdk::FinishVideos(bool watched) {
    // Swapped out first for the same reason as in ReplyRemoteConfig: a callback may show the next
    // video. Each held video gets one of its two callbacks, so two held videos with watched false
    // give two fail calls.
    std::vector<std::pair<Callback, Callback>> playing;
    playing.swap(heldVideos_);
    for (auto& [success, fail] : playing) {
        const Callback& answer = watched ? success : fail;
        if (answer) answer();
    }
}

// --- operations ---

void TavroTestSdk::OnCreate() {
    calls.emplace_back("OnCreate");
    TavroSdk::Log("[TavroTestSdk] OnCreate...");
    TavroSdk::Log("[TavroTestSdk] OnCreate Done!");
}

void TavroTestSdk::InitSdk(Callback success, Callback fail) {
    calls.emplace_back("InitSdk");
    // Counts down by one per call: with initSdkFailures at 2, the first two calls answer fail and
    // the third succeeds. Login works the same way with its own counter.
    if (initSdkFailures > 0) {
        --initSdkFailures;
        if (fail) fail();
        return;
    }
    TavroSdk::Log("[TavroTestSdk] InitSdk 成功！");
    if (success) success();
}

void TavroTestSdk::Login(Callback success, Callback fail) {
    calls.emplace_back("Login");
    if (loginFailures > 0) {
        --loginFailures;
        if (fail) fail();
        return;
    }
    if (success) success();
}

bool TavroTestSdk::HasVideo() {
    calls.emplace_back("HasVideo");
    if (!videoReady) return false;
    TavroSdk::Log("[TavroTestSdk] HasVideo 返回true");
    return true;
}

void TavroTestSdk::ShowVideo(const std::string& sceneName, Callback success, Callback fail) {
    calls.emplace_back("ShowVideo");
    videoScenes.push_back(sceneName);
    // A held video ignores videoSucceeds; the argument of FinishVideos decides its outcome. The
    // scene name is already recorded by now.
    if (holdVideo) {
        heldVideos_.emplace_back(std::move(success), std::move(fail));
        return;
    }
    if (!videoSucceeds) {
        if (fail) fail();
        return;
    }
    TavroSdk::Log("[TavroTestSdk] ShowVideo 成功！");
    if (success) success();
}

bool TavroTestSdk::HasInters() {
    calls.emplace_back("HasInters");
    return BaseSdk::HasInters();
}

void TavroTestSdk::ShowInters() {
    calls.emplace_back("ShowInters");
    BaseSdk::ShowInters();
}

void TavroTestSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    calls.emplace_back("Track");
    tracked.push_back({eventName, items, level});
}

void TavroTestSdk::TrackUserProperty(const KVItems& items) {
    calls.emplace_back("TrackUserProperty");
    userProperties.push_back(items);
}

void TavroTestSdk::RequestRemoteConfig(TextCallback complete) {
    calls.emplace_back("RequestRemoteConfig");
    // A held request is answered with the text given to ReplyRemoteConfig, not with remoteConfig.
    if (holdRemoteConfig) {
        heldRemoteConfig_.push_back(std::move(complete));
        return;
    }
    if (complete) complete(remoteConfig);
}

bool TavroTestSdk::CanRecord() {
    calls.emplace_back("CanRecord");
    return BaseSdk::CanRecord();
}

bool TavroTestSdk::StartRecord() {
    calls.emplace_back("StartRecord");
    return BaseSdk::StartRecord();
}

bool TavroTestSdk::StopRecord() {
    calls.emplace_back("StopRecord");
    return BaseSdk::StopRecord();
}

float TavroTestSdk::GetRecordDuration() {
    calls.emplace_back("GetRecordDuration");
    return BaseSdk::GetRecordDuration();
}

bool TavroTestSdk::CanShareRecord() {
    calls.emplace_back("CanShareRecord");
    TavroSdk::Log("[TavroTestSdk] CanShareRecord 返回true");
    return true;
}

// Succeeds whatever the title and topics are; fail and cancel are not called.
void TavroTestSdk::ShareRecord(Callback success, FailCallback /*fail*/, Callback /*cancel*/,
                               const std::string& /*title*/, const std::vector<std::string>& /*topics*/) {
    calls.emplace_back("ShareRecord");
    TavroSdk::Log("[TavroTestSdk] ShareRecord 分享成功!");
    if (success) success();
}

void TavroTestSdk::ClearRecord() {
    calls.emplace_back("ClearRecord");
}

void TavroTestSdk::ShareApp(Callback success, Callback /*fail*/) {
    calls.emplace_back("ShareApp");
    if (success) success();
}

bool TavroTestSdk::IsSupportSidebar() {
    calls.emplace_back("IsSupportSidebar");
    return BaseSdk::IsSupportSidebar();
}

bool TavroTestSdk::IsEnterFromSidebar() {
    calls.emplace_back("IsEnterFromSidebar");
    return BaseSdk::IsEnterFromSidebar();
}

void TavroTestSdk::NavigateToSidebar(Callback success, FailCallback fail) {
    calls.emplace_back("NavigateToSidebar");
    BaseSdk::NavigateToSidebar(std::move(success), std::move(fail));
}

int TavroTestSdk::ShowToast(const std::string& text, bool blocksRaycasts, float duration) {
    calls.emplace_back("ShowToast");
    return BaseSdk::ShowToast(text, blocksRaycasts, duration);
}

}  // namespace mm
