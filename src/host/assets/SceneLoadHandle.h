#pragma once
// A scene load requested through the asset service: the engine's asynchronous load seen the way the
// loading screen reads it (loaded or not, the download fraction, activation on request).

#include <memory>

#include "host/Engine.h"

namespace mm {

// Scenes load as the only scene; the engine has no additive scenes.
enum class LoadSceneMode { Single, Additive };

class SceneLoadHandle {
public:
    // The engine's progress at which a scene is loaded and waits for activation.
    static constexpr float LoadedProgress = 0.9f;

    SceneLoadHandle() = default;
    explicit SceneLoadHandle(std::shared_ptr<SceneLoadOperation> operation) : op_(std::move(operation)) {}

    bool IsValid() const { return op_ != nullptr; }
    // The scene is loaded (activated or waiting for activation).
    bool IsDone() const { return op_ && (op_->isDone || op_->progress >= LoadedProgress); }
    // The scene has become the active scene.
    bool IsActivated() const { return op_ && op_->isDone; }
    // Share of the scene's content fetched, 0 to 1; 1 once it is loaded.
    float DownloadFraction() const;
    // Lets a scene loaded without activation become active (at the end of a frame).
    void Activate() const;
    void Release() { op_.reset(); }

    const std::shared_ptr<SceneLoadOperation>& operation() const { return op_; }

private:
    std::shared_ptr<SceneLoadOperation> op_;
};

}  // namespace mm
