#pragma once
// Game-wide constants and the few references the whole game shares.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "framework/UiScreenPaths.h"
#include "host/Object.h"

namespace mm {

class PBehaviour;

class GameDefine {
public:
    static constexpr std::string_view VersionName = "1.0.11";
    // Game seconds in one game day.
    static constexpr int OneDayTime = 600;
    // View sensitivity before the player changes it; the settings slider spans 0.2 to 5 times this.
    static constexpr float defaultSensitivity = 0.2f;
    // A new account's level, energy and money.
    static constexpr int Default_Level = 1;
    static constexpr int Default_Energy = 100;
    static constexpr float Default_Money = 20.0f;

    // Set by the tutorial when this is the player's first game.
    static inline bool isFirstTimeGame = false;
    // The player, once it exists.
    static inline Handle<PBehaviour> p_Control;
    // Scene objects the tutorial points at, in this order.
    static constexpr std::array<std::string_view, 6> TutorialObjName{
        "果蔬货架.0(Clone)", "垃圾桶", "开关门标志", "收银台", "进货电脑", "干货架.0(Clone)",
    };
    // Asset paths of screens that are not part of the main canvas; none in this game.
    static inline std::map<E_UiId, std::string>& dicPath = UiScreenPaths::paths;
};

}  // namespace mm
