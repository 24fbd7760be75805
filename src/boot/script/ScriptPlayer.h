#pragma once
// What the script runner needs to know about the player, as hooks the player's code sets from the boot
// layer (the runner sits above the game and never reaches into the shop floor itself):
//
//   script::ScriptPlayer::Set({
//       .present = [] { return PBehaviour::Instance() != nullptr; },
//       .position = [] { ... feet, world ... },
//       .forward = [] { ... facing, world ... },
//       .state = [] { ... E_PlayerState name, "空手" ... },
//   });
//   script::ScriptPlayer::SetGaze([] { ... the object the gaze rests on ... });   // optional
//
// Until the hooks are set, or while present() answers false, `walk-to`, `look-at` and `expect state` fail
// with "no player in this scene".

#include <functional>
#include <string>

#include <glm/vec3.hpp>

namespace mm {
class GameObject;
}

namespace mm::script {

struct ScriptPlayer {
    // True while a player stands in the active scene.
    std::function<bool()> present;
    // The player's feet, in world space.
    std::function<glm::vec3()> position;
    // The direction the player faces, in world space (its height is ignored when walking).
    std::function<glm::vec3()> forward;
    // The player's state by its enumeration name ("空手", "手拿容器", "收银", "结算").
    std::function<std::string()> state;

    // --- the hooks of this run ---
    static void Set(ScriptPlayer hooks);
    static void Clear();
    // The object of the item the player's gaze rests on, nullptr when none (kept until Clear). Optional:
    // without it `look-at` takes the first thing the ray through the screen centre hits for what the player
    // sees there.
    static void SetGaze(std::function<const GameObject*()> gaze);
    static const std::function<const GameObject*()>& Gaze();
    // The hooks when every one is set and present() holds; nullptr otherwise.
    static const ScriptPlayer* InScene();
};

}  // namespace mm::script
