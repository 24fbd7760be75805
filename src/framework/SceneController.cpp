/*
 * LoadSceneAsync leaves the request in two fields and starts the loading scene; LoadingUI copies
 * the name when it is enabled and takes the handler out once the requested scene is active. Both
 * fields are therefore filled before the load starts.
 */
#include "framework/SceneController.h"

#include "framework/AssetsManager.h"
#include "host/Engine.h"
#include "host/assets/AssetService.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"

namespace mm {

void SceneController::LoadSceneAsync(const std::string& sceneName, std::function<void()> handler) {
    sceneNameAsync = sceneName;
    // The wrapper runs the caller's handler before OnEndLoading, and still calls OnEndLoading when
    // the caller passed an empty handler.
    handlerAsync = [handler = std::move(handler)] {
        if (handler) handler();
        OnEndLoading();
    };
    if (AssetsManager* assets = AssetsManager::Instance()) {
        assets->LoadSceneAsync(LoadingSceneName, LoadSceneMode::Single, true);
        return;
    }
    AssetService::Get().LoadSceneAsync(LoadingSceneName, LoadSceneMode::Single, true,
                                       AssetsManager::SceneLoadPriority);
}

void SceneController::OnEndLoading() {
    TavroSdk& sdk = TavroSdk::Instance();
    if (!sdk.HasSdk()) return;
    const float sinceStart = static_cast<float>(Engine::Get().realtimeSinceStartup());
    sdk.Track(
        analytics::event::Load,
        KVItems{{analytics::key::load_end, analytics::value::flag}, {analytics::key::load_time, sinceStart}},
        EventLevel::Level_0);
}

}  // namespace mm
