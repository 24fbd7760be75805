#pragma once
// The account and the clock count task progress and start new task days, but the task system sits above
// them (src/progression). It installs these handlers when it initialises; until then triggers go nowhere
// (there are no tasks to count yet) and a requested new task day is remembered for it.

#include <functional>

#include "data/E_TaskTriggerId.h"

namespace mm {

class TaskTriggerReporter {
public:
    // Installed by the task system: advance every task listening to the trigger.
    static inline std::function<void(E_TaskTriggerId, int)> onTrigger;
    // Installed by the task system: start a new task day.
    static inline std::function<void()> onResetDailyTasks;

    static void Report(E_TaskTriggerId id, int count) {
        if (onTrigger) onTrigger(id, count);
    }
    static void ResetDailyTasks() {
        if (onResetDailyTasks) {
            onResetDailyTasks();
            return;
        }
        resetPending_ = true;
    }
    // True once when a new task day was asked for before the task system was there.
    static bool TakePendingReset() {
        const bool pending = resetPending_;
        resetPending_ = false;
        return pending;
    }
    // Back to nothing installed and nothing pending.
    static void Clear() {
        onTrigger = nullptr;
        onResetDailyTasks = nullptr;
        resetPending_ = false;
    }

private:
    static inline bool resetPending_ = false;
};

}  // namespace mm
