/*
 * Holds one program-wide set of player hooks and, apart from it, a gaze hook; Set leaves the gaze
 * alone, Clear drops both.
 */
#include "boot/script/ScriptPlayer.h"

#include <optional>

namespace mm::script {
namespace {

std::optional<ScriptPlayer>& Hooks() {
    static std::optional<ScriptPlayer> hooks;
    return hooks;
}

std::function<const GameObject*()>& GazeHook() {
    static std::function<const GameObject*()> gaze;
    return gaze;
}

}  // namespace

void ScriptPlayer::Set(ScriptPlayer hooks) {
    Hooks() = std::move(hooks);
}

void ScriptPlayer::Clear() {
    Hooks().reset();
    GazeHook() = nullptr;
}

void ScriptPlayer::SetGaze(std::function<const GameObject*()> gaze) {
    GazeHook() = std::move(gaze);
}

const std::function<const GameObject*()>& ScriptPlayer::Gaze() {
    return GazeHook();
}

const ScriptPlayer* ScriptPlayer::InScene() {
    const std::optional<ScriptPlayer>& h = Hooks();
    // A returned pointer promises that these four hooks can be called. It points into the stored
    // set, so do not keep it across Clear.
    if (!h || !h->present || !h->position || !h->forward || !h->state) return nullptr;
    return h->present() ? &*h : nullptr;
}

}  // namespace mm::script
