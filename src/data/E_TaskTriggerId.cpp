/*
 * Translates task triggers to and from their written names through one array whose positions are
 * the enum values. Reading tries an exact name first and then a decimal number, which must fall
 * inside the array before it is cast.
 */
#include "data/E_TaskTriggerId.h"

#include <array>
#include <charconv>

namespace mm {
namespace {

// The order must follow the enum: moving an entry would pair names with the wrong values in both
// directions.
constexpr std::array<std::string_view, 14> TriggerNames{
    "NULL",       "OpenTheDoor",     "CashCounter",           "PurchaseItems",
    "Online",     "Profit",          "DaillyTaskBeCompleted", "OnLevelUp",
    "GameDay",    "ShopOpenTimer",   "OnTrashDisposals",      "MoneyCost",
    "EnergyCost", "OnWatchRewardAD",
};

}  // namespace

std::string_view TaskTriggerName(E_TaskTriggerId id) {
    const int value = static_cast<int>(id);
    if (value < 0 || value >= static_cast<int>(TriggerNames.size())) return "";
    return TriggerNames[static_cast<std::size_t>(value)];
}

bool TryParseTaskTrigger(std::string_view text, E_TaskTriggerId& id) {
    for (std::size_t i = 0; i < TriggerNames.size(); ++i) {
        if (TriggerNames[i] == text) {
            id = static_cast<E_TaskTriggerId>(i);
            return true;
        }
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "3" gives PurchaseItems but "3x", " 3" and "+3" fail;
    // "-1" gets past this line and is refused by the range check below.
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    if (value < 0 || value >= static_cast<int>(TriggerNames.size())) return false;
    id = static_cast<E_TaskTriggerId>(value);
    return true;
}

}  // namespace mm
