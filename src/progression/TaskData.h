#pragma once
// One task: its definition (from the data files under assets/MissionData) and its progress.
//
// A definition file holds one JSON object, or an array of them:
//   {"taskId": 1, "taskType": "Daily", "description": "mission.daily.OpenTheDoor",
//    "eventListenerType": "OpenTheDoor", "requiredCount": 1, "rewards": [{"type": "Cash", "amount": 20}]}
//   {"taskId": 100, "taskType": "InfiniteAchievement", "description": "mission.achievement.CashCounter",
//    "eventListenerType": "CashCounter", "functId": 2, "rewards": [{"type": "San", "amount": 5}]}
// taskType, eventListenerType and a reward's type are names or numbers; description is a key of the string
// table "ItemNameTable" ({0} the count, {1} the goal); an achievement's requiredCount comes from its formula.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/E_TaskTriggerId.h"
#include "progression/Reward.h"
#include "progression/TaskType.h"

namespace mm {

class TaskData {
public:
    static constexpr int FirstLevel = 1;

    int taskId = 0;
    TaskType taskType = TaskType::Daily;
    // The string-table key of the text shown for the task.
    std::string description;
    // Achievements: which goal formula applies.
    int functId = -1;
    std::vector<Reward> rewards;
    // The goal.
    int requiredCount = 1;
    int currentCount = 0;
    // Daily tasks: the reward was taken this task day.
    bool isRewardClaimed = false;
    // Achievements: the current tier, from 1.
    int level = FirstLevel;
    E_TaskTriggerId eventListenerType = E_TaskTriggerId::Null;

    // An achievement moves up one tier (true); a daily task is left as it is (false).
    bool UpdateLevel();

    // Reads one definition; nullopt with the reason in error when a member is missing or unusable.
    static std::optional<TaskData> FromJson(const nlohmann::json& json, std::string& error);
};

}  // namespace mm
