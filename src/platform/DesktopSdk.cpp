/*
 * Runs the platform services of the desktop game without any outside channel. Video requests open
 * an overlay whose single outcome, watched or not, is turned into the success or failure callback;
 * a handle remembers the overlay so that a later request or the destructor can end it. Analytics
 * calls go to a local log with a time stamp. The remote configuration comes from a file, read on a
 * helper thread when there is a host to poll it and directly otherwise, and both ways end in the
 * same delivery step.
 */
#include "platform/DesktopSdk.h"

#include <array>
#include <chrono>
#include <filesystem>

#include "host/DataPaths.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Log.h"
#include "platform/AppConfig.h"
#include "platform/AsyncFileRead.h"
#include "platform/RewardVideoOverlay.h"
#include "platform/SdkText.h"
#include "platform/TavroSdk.h"
#include "platform/TavroSdkHost.h"

namespace mm {
namespace {

// The sponsors of the desktop build's videos: the game's own made-up neighbourhood.
constexpr std::array<const char*, 4> Sponsors = {
    "Green Valley Farm - crisp apples, picked this morning",
    "Polar Freeze - the coldest ice cream on the street",
    "Sunrise Bakery - warm bread from 6 a.m.",
    "QuickCart - the trolley that never squeaks",
};

// Prefers the engine's clock, so that event times follow the game's own time; the system clock
// serves when no engine exists.
std::int64_t NowUnixSeconds() {
    if (Engine::Exists()) return Engine::Get().clock().UnixSeconds();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

DesktopSdk::~DesktopSdk() {
    // A video still showing belongs to this implementation: it goes with it, without a report.
    if (RewardVideoOverlay* video = video_.Get()) {
        video->Abandon();
        GameObject::Destroy(video->gameObject());
    }
}

void DesktopSdk::OnCreate() {
    TavroSdk::Log("[DesktopSdk] OnCreate 数据目录：" + DataPaths::DataFolder());
}

void DesktopSdk::InitSdk(Callback success, Callback /*fail*/) {
    TavroSdk::Log("[DesktopSdk] InitSdk 成功！");
    if (success) success();
}

void DesktopSdk::Login(Callback success, Callback /*fail*/) {
    TavroSdk::Log("[DesktopSdk] Login 成功！");
    if (success) success();
}

// --- rewarded video ---

RewardVideoOverlay* DesktopSdk::CurrentVideo() const {
    RewardVideoOverlay* video = video_.Get();
    // The handle may still refer to an overlay that has finished, which counts as no video.
    return video && !video->IsFinished() ? video : nullptr;
}

bool DesktopSdk::HasVideo() {
    return Engine::Exists();
}

void DesktopSdk::ShowVideo(const std::string& sceneName, Callback success, Callback fail) {
    if (!Engine::Exists()) {
        TavroSdk::Log("[DesktopSdk] ShowVideo 无法播放 sceneName：" + sceneName + " 触发失败回调");
        if (fail) fail();
        return;
    }
    // A new request replaces the video showing (the facade has already forgotten that one's callbacks).
    if (RewardVideoOverlay* showing = CurrentVideo()) {
        // Abandoned before it is closed, so that the replaced video is not reported as one the
        // player closed early.
        showing->Abandon();
        showing->Close();
    }
    float seconds = AppConfig::DESKTOP_VIDEO_SECONDS();
    // Written as a negated comparison so that NaN is caught along with zero and negative lengths;
    // all of them fall back to the built-in 5 seconds.
    if (!(seconds > 0.0f)) seconds = AppConfigAsset{}.DESKTOP_VIDEO_SECONDS;
    TavroSdk::Log("[DesktopSdk] ShowVideo sceneName：" + sceneName + " 时长：" + FormatSdkNumber(seconds));
    // The outcome callback captures copies of the name and callbacks and no pointer to this
    // object.
    video_.Reset(
        RewardVideoOverlay::Open(sceneName, NextSponsor(), seconds, [sceneName, success, fail](bool watched) {
            TavroSdk::Log("[DesktopSdk] ShowVideo " + std::string(watched ? "观看完成" : "提前关闭") +
                          " sceneName：" + sceneName);
            if (watched && success) success();
            if (!watched && fail) fail();
        }));
}

std::string DesktopSdk::NextSponsor() {
    // The index only counts up and the remainder wraps it: with four sponsors, index 5 gives entry
    // 1, the second one.
    const char* sponsor = Sponsors[sponsorIndex_ % Sponsors.size()];
    ++sponsorIndex_;
    return sponsor;
}

// --- analytics ---

void DesktopSdk::Track(const std::string& eventName, const KVItems& items, EventLevel /*level*/) {
    analytics_.Append(NowUnixSeconds(), eventName, items);
}

void DesktopSdk::TrackUserProperty(const KVItems& items) {
    analytics_.Append(NowUnixSeconds(), AnalyticsLog::UserPropertyEvent, items);
}

// --- remote configuration ---

std::string DesktopSdk::RemoteConfigPath() {
    return (std::filesystem::path(DataPaths::DataFolder()) / RemoteConfigFileName).string();
}

void DesktopSdk::RequestRemoteConfig(TextCallback complete) {
    const std::string path = RemoteConfigPath();
    std::error_code ec;
    // With the error code overload a failed check does not throw; it yields false and is answered
    // like a missing file.
    if (!std::filesystem::exists(path, ec)) {
        TavroSdk::Log("[DesktopSdk] RequestRemoteConfig 没有 " + std::string(RemoteConfigFileName) +
                      " 返回空");
        if (complete) complete("");
        return;
    }
    auto deliver = [complete, path](bool ok, const std::string& text, const std::string& error) {
        // The file is the player's: a bad one is said once per run (the remote configuration asks up to three
        // times), as a warning, not as a program error.
        static std::string reported;
        // Compared by the error text, so a different failure still gets its own warning.
        if (!ok && reported != error) {
            reported = error;
            Log::Warning("[DesktopSdk] RequestRemoteConfig 读取失败：" + error);
        }
        if (complete) complete(ok ? text : "");
    };
    TavroSdkHost* host = TavroSdk::Instance().Host();
    if (!host) {
        // No frames to wait in: read here.
        std::string text;
        std::string error;
        const bool ok = AsyncFileRead::ReadNow(path, MaxRemoteConfigBytes, text, error);
        deliver(ok, text, error);
        return;
    }
    // Both lambdas share ownership of the read, which keeps its text and error alive after this
    // function returns, until they have been delivered.
    const auto read = AsyncFileRead::Start(path, MaxRemoteConfigBytes);
    host->When([read] { return read->Done(); },
               [read, deliver] { deliver(!read->Failed(), read->Text(), read->Error()); });
}

}  // namespace mm
