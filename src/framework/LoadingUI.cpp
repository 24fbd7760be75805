/*
 * Two paths run side by side here and meet in asynHandle: the routine started by OnEnable loads
 * the managers' data and then stores the scene's handle there, while Update polls it each frame to
 * move the bar. The routine itself does not activate the scene; Update does so through
 * ActivateScene. SceneController must hold the scene name before this component is enabled,
 * because OnEnable copies it.
 */
#include "framework/LoadingUI.h"

#include <functional>
#include <utility>

#include "framework/AssetsManager.h"
#include "framework/GameTool.h"
#include "framework/IManagerDataLoader.h"
#include "framework/SceneController.h"
#include "host/Engine.h"
#include "host/assets/AssetService.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "platform/AppChannel.h"
#include "platform/AppConfig.h"

namespace mm {

// Truncation can leave the value one short of its target: towards 10 it goes 0, 5, 7, 8, 9 and
// stays at 9. The snap also caps the result, so a shown 90 with a target of 110 gives 100.
int LoadingUI::SmoothProgress(int shown, int target) {
    if (shown >= target) return shown;
    const int next = static_cast<int>(static_cast<float>(target - shown) * 0.5f + static_cast<float>(shown));
    return next >= SnapToFullPercent ? FullPercent : next;
}

// --- lifecycle ---

void LoadingUI::Awake() {
    if (auto* version = GameTool::TryFindTheChildComponent<ui::Text>(gameObject(), VersionTextName))
        version->SetText(AppConfig::CHANNEL() == AppChannel::PublisherAndroid ? ""
                                                                              : "V" + AppConfig::VERSION());
}

void LoadingUI::OnEnable() {
    if (ui::Image* bar = progressSlider.Get()) bar->SetFillAmount(0.0f);
    inFactProgress = 0;
    showProgress = 0;
    spareTime = 0.0f;
    levelSceneName = SceneController::Instance().sceneNameAsync;
    GameTool::Log("开始异步加载场景,场景名称为" + levelSceneName);
    StartRoutine(LoadRoutine());
}

Routine LoadingUI::LoadRoutine() {
    if (!isAllManagerDataLoaded) {
        if (IManagerDataLoader* loader = IManagerDataLoader::Current()) {
            Routine managers = loader->OnManagerLoad();
            co_await std::move(managers);
        } else {
            GameTool::LogError("加载界面：找不到LoadManagerDateAsync，跳过管理器数据加载");
        }
        isAllManagerDataLoaded = true;
    }
    if (AssetsManager* assets = AssetsManager::Instance()) {
        asynHandle = assets->LoadSceneAsync(levelSceneName, LoadSceneMode::Single, false);
    } else {
        asynHandle = AssetService::Get().LoadSceneAsync(levelSceneName, LoadSceneMode::Single, false,
                                                        AssetsManager::SceneLoadPriority);
    }
    co_await WaitUntil{[this] { return !asynHandle.IsValid() || asynHandle.IsDone(); }};
}

void LoadingUI::Update() {
    spareTime += Engine::Get().deltaTime();

    // Before the loader is removed it reports its own progress; afterwards everything it had is loaded.
    const IManagerDataLoader* loader = IManagerDataLoader::Current();
    const float process = loader ? loader->Process() : (isAllManagerDataLoaded ? 1.0f : 0.0f);
    inFactProgress = static_cast<int>(process * static_cast<float>(ManagerDataPercent));
    const bool sceneLoaded = asynHandle.IsValid() && asynHandle.IsDone();
    if (asynHandle.IsValid() && !sceneLoaded)
        inFactProgress += static_cast<int>(asynHandle.DownloadFraction() * static_cast<float>(FullPercent));

    if (sceneLoaded) {
        showProgress = FullPercent;
        if (ui::Image* bar = progressSlider.Get()) bar->SetFillAmount(1.0f);
        // A missing bar counts as full, so it cannot block activation. With the default waitTime,
        // a scene loaded after 0.4 seconds still waits until spareTime reaches 1.
        const bool full = !progressSlider || progressSlider->fillAmount() == 1.0f;
        if (full && spareTime >= waitTime) ActivateScene();
    }

    // Once the scene is loaded the target drops back to the managers' share while 100 is shown;
    // SmoothProgress returns the 100 unchanged, so the bar does not move back.
    showProgress = SmoothProgress(showProgress, inFactProgress);
    if (ui::Image* bar = progressSlider.Get())
        bar->SetFillAmount(static_cast<float>(showProgress) / static_cast<float>(FullPercent));
    if (ui::Text* text = txt_Value.Get()) text->SetText(std::to_string(showProgress) + "%");
}

void LoadingUI::ActivateScene() {
    // Update can get here on several frames before the scene changes; the flag keeps the callback
    // from being added twice.
    if (activationRequested_) return;
    activationRequested_ = true;
    isAllManagerDataLoaded = true;
    // The handler runs once the scene is active, after this screen has gone with the loading scene.
    asynHandle.operation()->completed.push_back([] {
        SceneController& scenes = SceneController::Instance();
        // The field is emptied before the call so that the handler may itself call LoadSceneAsync;
        // clearing afterwards would wipe the handler stored by that call.
        std::function<void()> handler = std::move(scenes.handlerAsync);
        scenes.handlerAsync = nullptr;
        if (handler) handler();
        GameTool::ClearMemory();
    });
    asynHandle.Activate();
}

}  // namespace mm
