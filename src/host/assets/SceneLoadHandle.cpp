/*
 * Scales the engine's load progress by LoadedProgress, so 0.45 reads as 0.5, and passes activation
 * to the shared operation.
 */
#include "host/assets/SceneLoadHandle.h"

#include <algorithm>

namespace mm {

float SceneLoadHandle::DownloadFraction() const {
    if (!op_) return 0.0f;
    if (IsDone()) return 1.0f;
    return std::clamp(op_->progress / LoadedProgress, 0.0f, 1.0f);
}

void SceneLoadHandle::Activate() const {
    if (op_) op_->allowSceneActivation = true;
}

}  // namespace mm
