/*
 * Turns one JSON definition into a TaskData and moves achievements up a tier. FromJson checks the
 * members one after another with the small readers above it and stops at the first that fails,
 * filling error and returning nothing of the half-read task. Members that may be absent keep the
 * defaults of TaskData. For the enumerations the readers accept names as well as numbers.
 */
#include "progression/TaskData.h"

#include <climits>

#include <nlohmann/json.hpp>

namespace mm {
namespace {

using Json = nlohmann::json;

// A JSON integer that fits an int.
bool ReadIntValue(const Json& json, int& value) {
    if (!json.is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned, and those above the signed 64-bit range
    // would wrap if read as long long: 18446744073709551615 would come out as -1 and pass the
    // range check.
    if (json.is_number_unsigned()) {
        const auto u = json.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(INT_MAX)) return false;
        value = static_cast<int>(u);
        return true;
    }
    const auto v = json.get<long long>();
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

bool ReadInt(const Json& json, const char* member, int& value) {
    const auto it = json.find(member);
    return it != json.end() && ReadIntValue(*it, value);
}

bool ReadTaskType(const Json& value, TaskType& type) {
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        for (TaskType t : {TaskType::Daily, TaskType::InfiniteAchievement}) {
            if (TaskTypeName(t) == name) {
                type = t;
                return true;
            }
        }
        return false;
    }
    if (!value.is_number_integer()) return false;
    const auto number = value.get<long long>();
    if (number != static_cast<int>(TaskType::Daily) &&
        number != static_cast<int>(TaskType::InfiniteAchievement))
        return false;
    type = static_cast<TaskType>(number);
    return true;
}

bool ReadTrigger(const Json& value, E_TaskTriggerId& id) {
    if (value.is_string()) return TryParseTaskTrigger(value.get_ref<const std::string&>(), id);
    int number = 0;
    if (!ReadIntValue(value, number)) return false;
    // A number goes through the same parser as a name, as decimal text, so TryParseTaskTrigger
    // alone decides which triggers are accepted.
    return TryParseTaskTrigger(std::to_string(number), id);
}

// A reward type by name, or any number (a number without handling is reported when paid).
bool ReadRewardType(const Json& value, RewardType& type) {
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        for (RewardType t : {RewardType::Cash, RewardType::San}) {
            if (RewardTypeName(t) == name) {
                type = t;
                return true;
            }
        }
        return false;
    }
    int number = 0;
    if (!ReadIntValue(value, number)) return false;
    type = static_cast<RewardType>(number);
    return true;
}

}  // namespace

bool TaskData::UpdateLevel() {
    if (taskType != TaskType::InfiniteAchievement) return false;
    // The tier stops at INT_MAX instead of overflowing. Only the level changes here; the caller
    // then has to work out the new goal, as TaskManager does after a claim.
    if (level < INT_MAX) ++level;
    return true;
}

std::optional<TaskData> TaskData::FromJson(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "任务定义不是JSON对象";
        return std::nullopt;
    }
    TaskData task;
    if (!ReadInt(json, "taskId", task.taskId)) {
        error = "缺少整数 taskId";
        return std::nullopt;
    }
    // The messages from here on name the task, which is possible only once its id has been read.
    const std::string id = " (taskId " + std::to_string(task.taskId) + ")";
    const auto type = json.find("taskType");
    if (type == json.end() || !ReadTaskType(*type, task.taskType)) {
        error = "taskType 无效" + id;
        return std::nullopt;
    }
    const auto description = json.find("description");
    if (description == json.end() || !description->is_string()) {
        error = "缺少文本 description" + id;
        return std::nullopt;
    }
    task.description = description->get<std::string>();
    const auto trigger = json.find("eventListenerType");
    if (trigger == json.end() || !ReadTrigger(*trigger, task.eventListenerType)) {
        error = "eventListenerType 无效" + id;
        return std::nullopt;
    }
    // May be absent, which leaves -1; TaskManager has no formula for that and keeps the
    // requiredCount read here.
    if (json.contains("functId") && !ReadInt(json, "functId", task.functId)) {
        error = "functId 不是整数" + id;
        return std::nullopt;
    }
    const bool hasGoal = json.contains("requiredCount");
    if (hasGoal && !ReadInt(json, "requiredCount", task.requiredCount)) {
        error = "requiredCount 不是整数" + id;
        return std::nullopt;
    }
    // A daily goal of 0 would be met by a count of 0, so the task could be claimed without any
    // progress.
    if (task.taskType == TaskType::Daily && (!hasGoal || task.requiredCount < 1)) {
        error = "每日任务需要至少为1的 requiredCount" + id;
        return std::nullopt;
    }
    if (const auto rewards = json.find("rewards"); rewards != json.end()) {
        if (!rewards->is_array()) {
            error = "rewards 不是数组" + id;
            return std::nullopt;
        }
        for (const Json& entry : *rewards) {
            Reward reward;
            // entry is const, and operator[] on a const json must not be given a missing key, so
            // contains comes first.
            const bool typed =
                entry.is_object() && entry.contains("type") && ReadRewardType(entry["type"], reward.type);
            // One bad reward discards the whole task, not just that reward.
            if (!typed || !ReadInt(entry, "amount", reward.amount)) {
                error = "奖励无效" + id;
                return std::nullopt;
            }
            task.rewards.push_back(reward);
        }
    }
    return task;
}

}  // namespace mm
