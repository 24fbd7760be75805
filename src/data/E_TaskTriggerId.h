#pragma once
// The game events that advance tasks. Every Part that causes one reports it with its amount; the task system
// advances each task listening to it. Values are fixed: task definitions and saves name them.

#include <string_view>

namespace mm {

enum class E_TaskTriggerId : int {
    Null = 0,                   // written "NULL"; nobody reports it
    OpenTheDoor = 1,            // the shop is opened
    CashCounter = 2,            // one checkout completed
    PurchaseItems = 3,          // an order is paid: the number of boxes
    Online = 4,                 // every 59 s of play
    Profit = 5,                 // a money gain, rounded up
    DaillyTaskBeCompleted = 6,  // a daily task's reward was claimed
    OnLevelUp = 7,              // one level gained
    GameDay = 8,                // a day was ended
    ShopOpenTimer = 9,          // every Online report while the shop day runs
    OnTrashDisposals = 10,      // a box thrown away
    MoneyCost = 11,             // a money loss, rounded half to even
    EnergyCost = 12,            // energy used
    OnWatchRewardAD = 13,       // a rewarded video was watched
};

// The value's name as data files write it ("NULL", "OpenTheDoor" ...); "" for a number that names no value.
std::string_view TaskTriggerName(E_TaskTriggerId id);
// Accepts a value's name (exact spelling) or the decimal number of a defined value; id is set only on
// success.
bool TryParseTaskTrigger(std::string_view text, E_TaskTriggerId& id);

}  // namespace mm
