/*
 * Runs two triggers, the screen's start and the start button, through one lambda that launches the
 * EnterGame coroutine. Each click adds another waiting coroutine, and sceneRequested_ is the state
 * they share. Control then passes to SceneController, which gets OnSceneActive as its callback.
 */
#include "framework/FirstEye.h"

#include "framework/AudioManager.h"
#include "framework/E_UiId.h"
#include "framework/SceneController.h"
#include "framework/TavroInit.h"
#include "framework/UIManager.h"
#include "host/l10n/LocalizationSystem.h"
#include "host/ui/Button.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/TavroSdk.h"

namespace mm {

void FirstEye::Start() {
    TavroSdk::Instance().Track(analytics::event::Load, analytics::key::load_start, analytics::value::flag,
                               EventLevel::Level_0);

    // The lambda may be called after this screen is gone, so it holds a handle and looks the
    // screen up on each call.
    const Handle<FirstEye> self(this);
    auto enter = [self] {
        if (FirstEye* screen = self.Get()) screen->StartRoutine(screen->EnterGame());
    };
    if (ui::Button* start = btn_Start.Get()) startListener_ = start->onClick.AddListener(enter);

    l10n::LocalizationSystem& localisation = l10n::LocalizationSystem::Get();
    if (localisation.AvailableLocales().empty()) {
        localisation.WhenInitialized(enter);
        return;
    }
    enter();
}

void FirstEye::OnDestroy() {
    if (ui::Button* start = btn_Start.Get()) start->onClick.RemoveListener(startListener_);
}

Routine FirstEye::EnterGame() {
    co_await WaitUntil{[] { return TavroInit::IsStartupGateOpen(); }};
    // Tested after the wait, because several coroutines can be suspended together before one sets
    // the flag.
    if (sceneRequested_) co_return;
    sceneRequested_ = true;
    SceneController::Instance().LoadSceneAsync(SceneNameText(SceneName), &FirstEye::OnSceneActive);
}

void FirstEye::OnSceneActive() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusic(ShopMusicName);
    if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::HUD);
}

}  // namespace mm
