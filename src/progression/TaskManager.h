#pragma once
// The game's tasks: daily tasks, which reset every task day and pay once each, and endless achievements,
// which pay each time their goal is reached and then raise the goal by a formula. Every task counts one
// E_TaskTriggerId; the Parts that cause those events report them through UpdateTasksByTriggerID. Progress
// is saved in the preference store after every change; claiming every daily task unlocks a daily bonus.
// The definitions are the data files under assets/MissionData (see TaskData.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/E_TaskTriggerId.h"
#include "progression/Reward.h"
#include "progression/TaskData.h"
#include "progression/TaskEvent.h"
#include "progression/TaskType.h"

namespace mm {

class TaskManager {
public:
    TaskManager() = delete;

    // --- preference-store keys ---
    static constexpr const char* AllTaskProcessKey = "ALL_TASK_PROCESS";
    static constexpr const char* AllDailyTaskCompleteGetStateKey = "ALL_DAILYTASK_COMPLETE_GET_STATE";
    // The folder of the task definitions under the asset folder.
    static constexpr const char* MissionDataFolder = "MissionData";
    // Energy paid for claiming every daily task.
    static constexpr int AllDailyTaskBonusEnergy = 5;
    static constexpr int FullCompletion = 100;

    // The saved part of a task.
    struct SavedTaskProgress {
        int taskId = 0;
        int currentCount = 0;
        bool isRewardClaimed = false;
        int level = TaskData::FirstLevel;
    };

    // --- start-up ---
    // Loads the definitions and the saved progress, starts a new task day on the first start of a calendar
    // day, and starts counting the reports of the lower layers (once, in the ordered loading).
    static void Initialize();
    // Forgets every task, subscriber and flag (tests).
    static void ResetForTests();

    // --- progress ---
    // Advances every task listening to triggerId by addcount.
    static void UpdateTasksByTriggerID(E_TaskTriggerId triggerId, int addcount);
    static void UpdateTaskProgress(int taskId);
    static void UpdateTaskProgress(int taskId, int increment);
    // -1 no such task, 0 goal not yet met, 1 goal met and not claimed, 2 claimed.
    static int CheckTaskStatus(int taskId);

    // --- rewards ---
    // Pays a reached task: an achievement moves up a tier, a daily task becomes claimed.
    static bool ClaimTaskReward(int taskId);
    // Pays the all-daily bonus once per task day, after every daily task was claimed.
    static bool ClaimAllDayilyTaskReward();
    static bool HasClaimedDailyReward() { return hasClaimedDailyReward; }

    // --- daily tasks ---
    // Percent of the daily tasks that are reached and claimed.
    static int GetDailyTasksCompletionStatus();
    // Claimed daily tasks / all daily tasks, "{0}/{1}".
    static std::string GetDailyTasksCompletionStatusAsString();
    // Starts a new task day: every daily task back to 0 and unclaimed, the bonus available again.
    static void ResetDailyTasks();

    // --- lookups ---
    // The task, or nullptr (logged) when there is none with that id.
    static TaskData* GetTaskById(int taskId);
    // Every task in load order; empty before the tasks are loaded.
    static std::vector<TaskData*> AllTaskData();
    static bool IsLoaded() { return loaded; }
    // Sets an achievement's goal from its tier (daily tasks are left alone).
    static void CalculateTaskValues(TaskData& task);

    // --- events ---
    // Raised with the task id after every change of its progress.
    static inline TaskEvent<int> TaskStatusChanged;
    // Raised after a daily task's reward was claimed.
    static inline TaskEvent<> DailyTaskRewardClaimed;

private:
    static void LoadOrInitializeTasks();
    static std::optional<std::unordered_map<int, SavedTaskProgress>> LoadSavedProgress();
    // The definitions in the mission data folder; complete turns false when a definition file is there but
    // cannot be read or holds an invalid entry (a damaged install).
    static std::vector<TaskData> LoadDefinitions(bool& complete);
    static void CheckAndSyncData(const std::unordered_map<int, SavedTaskProgress>& saved,
                                 bool definitionsComplete);
    static void SaveProgress();
    static void DistributeRewards(const std::vector<Reward>& rewards, TaskType taskType);
    static TaskData* Find(int taskId);
    static bool ShopDayRunning();

    // --- goal formulas (tier -> goal) ---
    static int64_t CalculateSalesTask(int64_t level);
    static int64_t CalculateTotalDayTimesTask(int64_t level);
    static int64_t CalculateTotalCashTimesTask(int64_t level);
    static int64_t CalculateTotalBuyTimesTask(int64_t level);
    static int64_t CalculateTotalOpenTimeTask(int64_t level);
    static int64_t CalculateTotalProfitTask(int64_t level);
    static int64_t CalculateTotalTrashTimesTask(int64_t level);
    static int64_t CalculateTotalCostMoneyTask(int64_t level);
    static int64_t CalculateTotalCostEnergyTask(int64_t level);

    // Task id -> task, in load order.
    static inline std::vector<std::unique_ptr<TaskData>> taskDictionary;
    static inline std::unordered_map<int, TaskData*> taskIndex;
    // Saved progress of tasks whose definition could not be read this start; saved again unchanged.
    static inline std::vector<SavedTaskProgress> keptProgress;
    // The saved progress's text, kept between saves.
    static inline std::string savedProgressText;
    static inline bool loaded = false;
    static inline bool hasClaimedDailyReward = false;
    static inline int dailyClaimSubscription = 0;
    // A new task day asked for before the tasks were loaded.
    static inline bool resetPending = false;
};

}  // namespace mm
