#pragma once
// The importance level sent with an analytics event. The game always sends Level_0.

#include <string>

namespace mm {

enum class EventLevel : int {
    Level_0 = 0,
    Level_1,
    Level_2,
    Level_3,
    Level_4,
    Level_5,
    Level_6,
    Level_7,
    Level_8,
    Level_9,
    Level_10,
};

// "Level_0" ... "Level_10".
inline std::string EventLevelName(EventLevel level) {
    return "Level_" + std::to_string(static_cast<int>(level));
}

}  // namespace mm
