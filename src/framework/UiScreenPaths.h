#pragma once
// Asset paths of screens that are not part of the main canvas, by screen id. The screen manager loads a
// screen from here when none has registered itself; the game's constants name the same table
// (GameDefine::dicPath).

#include <map>
#include <string>

#include "framework/E_UiId.h"

namespace mm {

struct UiScreenPaths {
    static inline std::map<E_UiId, std::string> paths;
};

}  // namespace mm
