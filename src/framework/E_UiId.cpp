/*
 * Turns a screen id into text. BaseUI sends this text as the scene value of its show and hide
 * reports, so changing a string here changes what analytics receives for that screen.
 */
#include "framework/E_UiId.h"

namespace mm {

std::string UiIdName(E_UiId id) {
    switch (id) {
        case E_UiId::NullUI:
            return "NullUI";
        case E_UiId::HUD:
            return "HUD";
        case E_UiId::ScreenControl:
            return "ScreenControl";
        case E_UiId::Setting:
            return "Setting";
        case E_UiId::SetValue:
            return "SetValue";
        case E_UiId::Shop:
            return "Shop";
        case E_UiId::StorgUnlock:
            return "StorgUnlock";
        case E_UiId::CounterUpGradeUnlock:
            return "CounterUpGradeUnlock";
        case E_UiId::Counter:
            return "Counter";
        case E_UiId::DailyCounter:
            return "DailyCounter";
        case E_UiId::LevelUp:
            return "LevelUp";
        case E_UiId::FeedbackUs:
            return "FeedbackUs";
        case E_UiId::Tutorial:
            return "Tutorial";
        case E_UiId::HireWorker:
            return "HireWorker";
        case E_UiId::AchiMission:
            return "AchiMission";
        case E_UiId::Share:
            return "Share";
        case E_UiId::Sidebar:
            return "Sidebar";
        case E_UiId::BoxReward:
            return "BoxReward";
    }
    // The reserved ids 9 and 10 end here and give "9" and "10", as does an id added to the
    // enumeration without a case above.
    return std::to_string(static_cast<int>(id));
}

}  // namespace mm
