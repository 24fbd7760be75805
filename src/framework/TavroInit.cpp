/*
 * Awake starts two independent chains, and IsStartupGateOpen reads the outcome of both. The
 * platform chain runs InitSdk, then Login, and returns to InitSdk after a delay when either fails.
 * The asset chain waits for AssetsManager, registers this object as its listener and is then
 * driven by the callbacks InitSuccess, Downloading, DownloadSuccess and DownloadError.
 */
#include "framework/TavroInit.h"

#include <string>
#include <vector>

#include "framework/AssetsManager.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "host/GameObject.h"
#include "host/StartupStatus.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "platform/TavroSdk.h"

namespace mm {

bool TavroInit::IsStartupGateOpen() {
    const TavroInit* gate = Instance();
    const AssetsManager* assets = AssetsManager::Instance();
    return gate && gate->IsSdkInit && assets && assets->IsAssetInit && assets->IsAssetDownloadSuccess;
}

// --- lifecycle ---

void TavroInit::Awake() {
    // A second instance stops here: it starts neither chain and leaves the registered one in
    // place.
    if (instance_) return;
    IsSdkInit = false;
    instance_.Reset(this);
    if (HasBothWidgets()) {
        txt_Value->SetText("");
        progressSlider->SetFillAmount(0.0f);
    }
    InitSdk();
    StartRoutine(PrepareAssets());
    GameObject::DontDestroyOnLoad(gameObject());
}

void TavroInit::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

// --- platform services ---

void TavroInit::InitSdk() {
    // The callbacks hold a handle rather than this, since they may run after the object is
    // destroyed; Get then yields null and they only log.
    const Handle<TavroInit> self(this);
    TavroSdk::Instance().InitSdk(
        [self] {
            GameTool::Log("sdk初始化成功");
            if (TavroInit* gate = self.Get()) gate->Login();
        },
        [self] {
            GameTool::Log("sdk初始化失败");
            if (TavroInit* gate = self.Get()) gate->RetrySdk();
        });
}

void TavroInit::Login() {
    const Handle<TavroInit> self(this);
    TavroSdk::Instance().Login(
        [self] {
            GameTool::Log("登录成功");
            if (TavroInit* gate = self.Get()) gate->IsSdkInit = true;
        },
        [self] {
            GameTool::Log("登录失败");
            if (TavroInit* gate = self.Get()) gate->RetrySdk();
        });
}

void TavroInit::RetrySdk() {
    // Stopping a waiting retry first leaves at most one pending, however many failures arrive.
    if (retryRoutine_) StopRoutine(retryRoutine_);
    retryRoutine_ = StartRoutine(WaitAndRetrySdk());
}

Routine TavroInit::WaitAndRetrySdk() {
    co_await WaitSeconds{SdkRetrySeconds};
    // This routine ends here; a failure below starts the next retry as a routine of its own.
    retryRoutine_ = RoutineHandle();
    InitSdk();
}

// --- assets ---

Routine TavroInit::PrepareAssets() {
    co_await WaitUntil{[] { return AssetsManager::Instance() != nullptr; }};
    AssetsManager* assets = AssetsManager::Instance();
    // The listener is added before Init so that no callback from Init is missed.
    assets->AddListener(this);
    assets->Init();
}

void TavroInit::InitSuccess() {
    AssetsManager* assets = AssetsManager::Instance();
    if (!assets) return;
    assets->IsAssetInit = true;
    SetStatusText(FetchStartKey, FetchStartText);
    StartRoutine(assets->CheckAndDownload({PreloadKey}));
}

// percent goes to the fill amount unscaled, where DownloadSuccess uses 1 for full, so it is a
// fraction and not 0 to 100.
void TavroInit::Downloading(float percent) {
    if (!HasBothWidgets()) return;
    txt_Value->SetText(StatusText(FetchingKey, FetchingText));
    progressSlider->SetFillAmount(percent);
}

void TavroInit::DownloadSuccess() {
    if (HasBothWidgets()) {
        txt_Value->SetText(StatusText(FetchSuccessKey, FetchSuccessText));
        progressSlider->SetFillAmount(1.0f);
    }
    if (AssetsManager* assets = AssetsManager::Instance()) allAssetsLoad_ = assets->LoadAllAssets();
}

void TavroInit::DownloadError() {
    // Nothing is retried: the gate stays closed and the player is asked to start the game again.
    SetStatusText(FetchFailedKey, FetchFailedText);
    StartupStatus::Fail("the game's assets cannot be fetched");
}

// --- status ---

bool TavroInit::HasBothWidgets() const {
    return txt_Value && progressSlider;
}

std::string TavroInit::StatusText(const char* key, const char* fallback) {
    return LocalizationManager::GetGameString(key).value_or(fallback);
}

// Unlike Downloading, this needs only the text widget.
void TavroInit::SetStatusText(const char* key, const char* fallback) const {
    if (ui::Text* status = txt_Value.Get()) status->SetText(StatusText(key, fallback));
}

}  // namespace mm
