#pragma once
// The id of every screen of the game. Values are fixed; 9 and 10 are reserved.

#include <string>

namespace mm {

enum class E_UiId : int {
    NullUI = 0,
    HUD = 1,                   // UI_Hud
    ScreenControl = 2,         // UI_ScreenControl
    Setting = 3,               // UI_Setting
    SetValue = 4,              // UI_SetValue
    Shop = 5,                  // UI_Shop
    StorgUnlock = 6,           // a generic screen whose id comes from the canvas data
    CounterUpGradeUnlock = 7,  // as StorgUnlock
    Counter = 8,               // UI_Counter
    DailyCounter = 11,         // UI_DailySettle
    LevelUp = 12,              // UI_LevelUp
    FeedbackUs = 13,           // UI_RateUs
    Tutorial = 14,             // UI_Tutorial
    HireWorker = 15,           // UI_BuyWoker
    AchiMission = 16,          // UI_AchiMission
    Share = 17,                // UI_Share
    Sidebar = 18,              // UI_Sidebar
    BoxReward = 19,            // UI_BoxReward
};

// The identifier as text ("DailyCounter"); a value outside the enumeration gives its number ("9").
std::string UiIdName(E_UiId id);

}  // namespace mm
