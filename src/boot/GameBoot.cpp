/*
 * Joins the content layer to the game's start-up; Register comes before Boot, because it sets the
 * attachBoot hook through which the entry scene's boot object is given its InitProject.
 */
#include "boot/GameBoot.h"

#include "boot/GameHooks.h"
#include "boot/InitProject.h"
#include "boot/PlayerScriptHooks.h"
#include "content/EntryScene.h"
#include "content/GameScenes.h"
#include "host/Engine.h"
#include "host/GameObject.h"

namespace mm::boot {

void GameBoot::Register(Engine& engine) {
    content::EntryScene::attachBoot = [](GameObject& boot) { boot.AddComponent<InitProject>(); };
    content::GameScenes::Register(engine);
    PlayerScriptHooks::Install();
    GameHooks::Install();
}

bool GameBoot::Boot(Engine& engine) {
    return content::GameScenes::Boot(engine);
}

}  // namespace mm::boot
