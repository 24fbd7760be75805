#pragma once
// The per-screen settings the screen manager acts on: show mode, root and sound.

#include "framework/E_ShowUIMode.h"
#include "framework/E_UIPlayAudio.h"
#include "framework/E_UIRootType.h"

namespace mm {

struct UIType {
    E_ShowUIMode showMode = E_ShowUIMode::隐藏其它;
    E_UIRootType uiRootType = E_UIRootType::普通窗口;
    E_UIPlayAudio uiPlayAudio = E_UIPlayAudio::Play;

    bool operator==(const UIType&) const = default;
};

}  // namespace mm
