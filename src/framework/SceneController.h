#pragma once
// Scene changes go through the loading scene: LoadSceneAsync remembers the scene to enter and what to do once
// it is active, then loads "Loading", whose screen loads the managers' data and the remembered scene.

#include <functional>
#include <string>

#include "framework/Singleton.h"

namespace mm {

class SceneController final : public Singleton<SceneController> {
public:
    // The loading scene every change passes through.
    static constexpr const char* LoadingSceneName = "Loading";

    // The scene the loading screen is to load.
    std::string sceneNameAsync;
    // Run once that scene is active (the caller's handler followed by OnEndLoading).
    std::function<void()> handlerAsync;

    // Remembers sceneName and handler, then loads the loading scene as the only scene, activated once loaded.
    void LoadSceneAsync(const std::string& sceneName, std::function<void()> handler);
    // The "Load" end report with the seconds since the program started; nothing without a platform
    // implementation.
    static void OnEndLoading();

private:
    friend class Singleton<SceneController>;
    SceneController() = default;
};

}  // namespace mm
