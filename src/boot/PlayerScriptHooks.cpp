/*
 * Hands the script runner lambdas that read the player reference afresh at each call, so a
 * replaced player needs no new installation. Only the present hook tests the reference; position,
 * forward, state and gaze use it directly and rely on a player being there.
 */
#include "boot/PlayerScriptHooks.h"

#include "boot/script/ScriptPlayer.h"
#include "data/GameDefine.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "shopfloor/E_PlayerState.h"
#include "shopfloor/LookWhatLook.h"
#include "shopfloor/PBehaviour.h"

namespace mm::boot {

const char* PlayerScriptHooks::StateName(int state) {
    switch (static_cast<E_PlayerState>(state)) {
        case E_PlayerState::空手:
            return "空手";
        case E_PlayerState::手拿容器:
            return "手拿容器";
        case E_PlayerState::收银:
            return "收银";
        case E_PlayerState::结算:
            return "结算";
    }
    // A number outside the four states gives an empty name.
    return "";
}

void PlayerScriptHooks::Install() {
    script::ScriptPlayer::Set({
        .present =
            [] {
                const PBehaviour* p = GameDefine::p_Control.Get();
                // A player that exists but is inactive in the hierarchy counts as absent.
                return p && p->gameObject()->activeInHierarchy();
            },
        .position = [] { return GameDefine::p_Control->transform()->Position(); },
        .forward = [] { return GameDefine::p_Control->transform()->Forward(); },
        .state =
            [] { return std::string(StateName(static_cast<int>(GameDefine::p_Control->CurrentState()))); },
    });
    script::ScriptPlayer::SetGaze([]() -> const GameObject* {
        const LookWhatLook* eyes = GameDefine::p_Control->MyEyes();
        // Without eyes the gaze reads as looking at nothing.
        return eyes ? eyes->OnLookObject() : nullptr;
    });
}

}  // namespace mm::boot
