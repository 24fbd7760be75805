/*
 * Fills the screens' static callbacks with lambdas that look up their source at each call, so they
 * can be installed before a manager or player exists.
 */
#include "boot/GameHooks.h"

#include "customers/NpcManager.h"
#include "data/GameDefine.h"
#include "host/GameObject.h"
#include "menus/UI_Hud.h"
#include "menus/UI_SetValue.h"
#include "platform/RemoteController.h"
#include "shopfloor/E_PlayerState.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/TutorialLink.h"

namespace mm::boot {

void GameHooks::Install() {
    UI_Hud::inShopNpcCount = [] {
        // With no manager the count reads 0.
        const NpcManager* npc = NpcManager::Instance();
        return npc ? npc->InShopNpcCount() : 0;
    };
    UI_Hud::isPlayerSettling = [] {
        const PBehaviour* p = GameDefine::p_Control.Get();
        return p && p->CurrentState() == E_PlayerState::结算;
    };
    // -1 means no tutorial is running, which keeps it apart from step 0.
    UI_Hud::tutorialStep = [] { return TutorialLink::Running() ? TutorialLink::Step() : -1; };
    UI_SetValue::maxEnergyUsage = [] {
        return static_cast<float>(RemoteController::controlData.maximum_energy_usage_on_set_value);
    };
}

}  // namespace mm::boot
