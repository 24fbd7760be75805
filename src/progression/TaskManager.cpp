/*
 * Owns the task list and its progress, from loading through counting and claiming to saving.
 * Loading joins the definition files with the saved record by task id; until it is done nothing is
 * saved and a daily reset is only noted. Triggers from the rest of the game then arrive through
 * the reporter hooks, reach the tasks that listen for them, and lead to events for the screens and
 * a save. A claim pays the rewards, then either locks a daily task until the next reset or lifts
 * an achievement to its next tier.
 */
#include "progression/TaskManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "data/TaskTriggerReporter.h"
#include "data/TimeMangaer.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/BoundedJson.h"
#include "host/DataPaths.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/TavroSdk.h"

namespace mm {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* DefinitionExtension = ".json";
constexpr const char* AchievementScene = "achievement";
constexpr const char* MissionScene = "mission";
constexpr const char* AllDailyTaskScene = "all_dailytask_complete";
// The level task pays this much on every tier.
constexpr int SalesTaskRewardAmount = 2;
// Tiers beyond this are computed as this one (the goals stay within an int anyway).
constexpr int64_t MaxFormulaLevel = 100000;

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

std::string ReadFile(const fs::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // ok looks only at the input stream. Copying an empty file sets the fail bit on text, not on
    // in, so an empty file counts as read and comes back as an empty string.
    ok = in.is_open() && !in.bad();
    return text.str();
}

bool ReadIntMember(const Json& json, const char* member, int& value) {
    const auto it = json.find(member);
    if (it == json.end() || !it->is_number_integer()) return false;
    // Unsigned values are capped before the conversion: 18446744073709551615 would turn into -1 as
    // a long long and pass the range check, while the cap of LLONG_MAX is turned down by it.
    const auto v = it->is_number_unsigned()
                       ? static_cast<long long>(std::min<unsigned long long>(
                             it->get<unsigned long long>(), static_cast<unsigned long long>(LLONG_MAX)))
                       : it->get<long long>();
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

// --- start-up ---

void TaskManager::Initialize() {
    // Loading comes first, because ResetDailyTasks before it would only note the request and no
    // task could take a trigger.
    LoadOrInitializeTasks();

    TimeMangaer* clock = Engine::Exists() ? TimeMangaer::Instance() : nullptr;
    const bool firstStartToday = clock && clock->FirstTimeEnterGameToday();
    // The reporter is asked first so that its pending request is taken even when resetPending is
    // already set; the other way round, || would skip the call.
    const bool askedBefore = TaskTriggerReporter::TakePendingReset() || resetPending;
    resetPending = false;
    if (firstStartToday || askedBefore) ResetDailyTasks();

    // A second Initialize would otherwise leave two subscriptions, and one claim would count
    // twice.
    if (dailyClaimSubscription != 0) DailyTaskRewardClaimed.Unsubscribe(dailyClaimSubscription);
    dailyClaimSubscription = DailyTaskRewardClaimed.Subscribe(
        [] { UpdateTasksByTriggerID(E_TaskTriggerId::DaillyTaskBeCompleted, 1); });

    TaskTriggerReporter::onTrigger = [](E_TaskTriggerId id, int count) { UpdateTasksByTriggerID(id, count); };
    TaskTriggerReporter::onResetDailyTasks = [] { ResetDailyTasks(); };
    GameTool::onWatchRewardAD = [] { UpdateTasksByTriggerID(E_TaskTriggerId::OnWatchRewardAD, 1); };
}

void TaskManager::ResetForTests() {
    taskDictionary.clear();
    taskIndex.clear();
    keptProgress.clear();
    loaded = false;
    hasClaimedDailyReward = false;
    resetPending = false;
    dailyClaimSubscription = 0;
    TaskStatusChanged.Clear();
    DailyTaskRewardClaimed.Clear();
    TaskTriggerReporter::Clear();
    GameTool::onWatchRewardAD = nullptr;
}

// --- loading ---

void TaskManager::LoadOrInitializeTasks() {
    // Read before anything else, since the SaveProgress at the end overwrites the same key. No
    // record and an unusable one both give nullopt, and every task then starts at zero on tier 1.
    const std::optional<std::unordered_map<int, SavedTaskProgress>> saved = LoadSavedProgress();

    taskDictionary.clear();
    taskIndex.clear();
    keptProgress.clear();
    bool definitionsComplete = true;
    for (TaskData& definition : LoadDefinitions(definitionsComplete)) {
        if (TaskData* existing = Find(definition.taskId)) {
            // A later definition with the same id replaces the earlier one in its place.
            *existing = std::move(definition);
        } else {
            // Each TaskData has its own allocation, so the pointers in taskIndex and those handed
            // out by GetTaskById survive the vector's growth; they end with the next load, which
            // clears the list.
            taskDictionary.push_back(std::make_unique<TaskData>(std::move(definition)));
            taskIndex[taskDictionary.back()->taskId] = taskDictionary.back().get();
        }
    }
    for (const auto& task : taskDictionary) {
        // Progress is not taken from a definition: start values go in first, and a saved record
        // with the same id replaces them.
        task->currentCount = 0;
        task->isRewardClaimed = false;
        task->level = TaskData::FirstLevel;
        if (!saved) continue;
        const auto it = saved->find(task->taskId);
        if (it == saved->end()) continue;
        task->currentCount = it->second.currentCount;
        task->isRewardClaimed = it->second.isRewardClaimed;
        task->level = it->second.level;
        if (task->taskType == TaskType::InfiniteAchievement && task->isRewardClaimed) {
            // Achievements are never claimed for good; such a record would lock it.
            GameTool::LogError("任务管理：成就 " + std::to_string(task->taskId) +
                               " 的进度被标记为已领取，已更正");
            task->isRewardClaimed = false;
        }
    }
    CheckAndSyncData(saved ? *saved : std::unordered_map<int, SavedTaskProgress>{}, definitionsComplete);
    // Goals of achievements are not saved; they are worked out again from the tier just restored,
    // so this has to follow the loop above.
    for (const auto& task : taskDictionary)
        CalculateTaskValues(*task);

    hasClaimedDailyReward = false;
    if (GameTool::HasKey(AllDailyTaskCompleteGetStateKey)) {
        const std::string text = GameTool::GetString(AllDailyTaskCompleteGetStateKey, "");
        bool value = false;
        if (GameTool::TryParseBool(text, value)) {
            hasClaimedDailyReward = value;
        } else {
            GameTool::LogError("任务管理：每日奖励领取状态无法解析 '" + text + "'，按未领取处理");
        }
    }
    // Set before the save, because SaveProgress returns at once while loaded is false.
    loaded = true;
    SaveProgress();
}

// All or nothing: one incomplete or repeated record makes the whole list unusable, while an id
// with values out of range is only corrected.
std::optional<std::unordered_map<int, TaskManager::SavedTaskProgress>> TaskManager::LoadSavedProgress() {
    if (!GameTool::HasKey(AllTaskProcessKey)) return std::nullopt;
    const std::string text = GameTool::GetString(AllTaskProcessKey, "");
    auto fail = [](const std::string& message) {
        GameTool::LogError("加载任务进度时发生错误: " + message);
        return std::nullopt;
    };
    Json json;
    std::string error;
    if (!BoundedJson::Parse(text, json, error))
        return fail("不是有效的JSON (" + error + "): " + Log::Quote(text));
    if (!json.is_array()) return fail("不是JSON数组");

    std::unordered_map<int, SavedTaskProgress> progress;
    for (const Json& entry : json) {
        SavedTaskProgress record;
        const auto claimed = entry.is_object() ? entry.find("isRewardClaimed") : entry.end();
        if (!entry.is_object() || !ReadIntMember(entry, "taskId", record.taskId) ||
            !ReadIntMember(entry, "currentCount", record.currentCount) || claimed == entry.end() ||
            !claimed->is_boolean() || !ReadIntMember(entry, "level", record.level))
            return fail("记录不完整: " +
                        Log::Quote(entry.dump(-1, ' ', false, Json::error_handler_t::replace)));
        record.isRewardClaimed = claimed->get<bool>();
        if (progress.contains(record.taskId)) return fail("重复的任务ID " + std::to_string(record.taskId));
        if (record.level < TaskData::FirstLevel || record.currentCount < 0) {
            GameTool::LogError("任务管理：任务 " + std::to_string(record.taskId) + " 的进度超出范围，已更正");
            // For example level 0 becomes 1 and a count of -3 becomes 0.
            record.level = std::max(record.level, TaskData::FirstLevel);
            record.currentCount = std::max(record.currentCount, 0);
        }
        progress.emplace(record.taskId, record);
    }
    return progress;
}

// complete turns false as soon as anything could not be listed, read or understood, yet the good
// definitions are still returned. CheckAndSyncData uses it to tell a task that was removed from
// one whose file is damaged.
std::vector<TaskData> TaskManager::LoadDefinitions(bool& complete) {
    std::vector<TaskData> definitions;
    complete = true;
    const fs::path folder = fs::path(DataPaths::AssetFolder()) / MissionDataFolder;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        GameTool::LogError("任务管理：找不到任务数据文件夹 " + folder.string());
        complete = false;
        return definitions;
    }
    std::vector<fs::path> files;
    fs::directory_iterator it(folder, ec);
    if (ec) complete = false;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        if (entry.path().extension() != DefinitionExtension) continue;
        std::error_code kindError;
        if (entry.is_regular_file(kindError)) {
            files.push_back(entry.path());
        } else {
            // A definition that is there but is no readable file (a dangling link, a folder) is a damaged
            // one.
            complete = false;
            GameTool::LogError("任务管理：任务数据无法读取 " + entry.path().filename().string());
        }
    }
    if (ec) {
        GameTool::LogError("任务管理：无法列出任务数据文件夹 " + folder.string() + ": " + ec.message());
        complete = false;
    }
    // Directory order is unspecified, and a later definition replaces an earlier one with the same
    // id. Sorting by path settles it: if a.json and b.json both define task 7, b.json wins but the
    // task keeps the place a.json gave it.
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        bool readable = false;
        const std::string text = ReadFile(file, readable);
        Json json;
        std::string error = "cannot read the file";
        if (!readable || !BoundedJson::Parse(text, json, error)) {
            GameTool::LogError("任务管理：任务数据无法读取 " + file.filename().string() + " (" + error + ")");
            complete = false;
            continue;
        }
        // A lone object is treated as a list of one. An empty array gives no tasks and leaves
        // complete as it is.
        const std::vector<Json> entries =
            json.is_array() ? json.get<std::vector<Json>>() : std::vector<Json>{json};
        for (const Json& entry : entries) {
            std::string error;
            if (std::optional<TaskData> task = TaskData::FromJson(entry, error)) {
                definitions.push_back(std::move(*task));
            } else {
                GameTool::LogError("任务管理：任务数据无效 " + file.filename().string() + ": " +
                                   Log::Quote(error));
                complete = false;
            }
        }
    }
    return definitions;
}

void TaskManager::CheckAndSyncData(const std::unordered_map<int, SavedTaskProgress>& saved,
                                   bool definitionsComplete) {
    for (const auto& task : taskDictionary) {
        if (saved.contains(task->taskId)) continue;
        GameTool::Log("添加新任务 " + task->description + "(" + std::to_string(task->taskId) + ")");
        task->currentCount = 0;
        task->isRewardClaimed = false;
        task->level = TaskData::FirstLevel;
    }
    for (const auto& [id, progress] : saved) {
        if (taskIndex.contains(id)) continue;
        if (!definitionsComplete) {
            // The install is damaged: the definition may be in the file that could not be read, so the
            // progress is kept (and saved again) until a start that reads every definition.
            GameTool::LogError("任务管理：任务 ID " + std::to_string(id) + " 的定义无法读取，保留其进度数据");
            keptProgress.push_back(progress);
            continue;
        }
        GameTool::LogWarning("任务 ID " + std::to_string(id) + " 不再存在，移除其进度数据.");
    }
    // In the order of the saved list's ids, so that the save does not change from one start to the next.
    std::sort(keptProgress.begin(), keptProgress.end(),
              [](const SavedTaskProgress& a, const SavedTaskProgress& b) { return a.taskId < b.taskId; });
}

namespace {

// One record of the saved progress, as {"taskId":7,"currentCount":31,"isRewardClaimed":false,"level":2}.
void AppendProgress(std::string& out, int taskId, int currentCount, bool isRewardClaimed, int level) {
    auto number = [&out](int value) {
        // The longest int, -2147483648, takes 11 characters; to_chars adds no terminating zero, so
        // the end pointer gives the length.
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
    };
    // With only the opening bracket written the length is 1, so the first record gets no comma and
    // the later ones do.
    if (out.size() > 1) out += ',';
    out += R"({"taskId":)";
    number(taskId);
    out += R"(,"currentCount":)";
    number(currentCount);
    out += R"(,"isRewardClaimed":)";
    out += isRewardClaimed ? "true" : "false";
    out += R"(,"level":)";
    number(level);
    out += '}';
}

}  // namespace

void TaskManager::SaveProgress() {
    // A save before loading would put an empty list over the player's stored progress.
    if (!loaded) return;
    // Written once a minute in play: put together in a kept buffer, so that a save allocates nothing once it
    // has grown to the list's length.
    std::string& text = savedProgressText;
    text.assign(1, '[');
    for (const auto& task : taskDictionary)
        AppendProgress(text, task->taskId, task->currentCount, task->isRewardClaimed, task->level);
    for (const SavedTaskProgress& kept : keptProgress)
        AppendProgress(text, kept.taskId, kept.currentCount, kept.isRewardClaimed, kept.level);
    text += ']';
    GameTool::SetString(AllTaskProcessKey, text);
    GameTool::SetString(AllDailyTaskCompleteGetStateKey, GameTool::BoolText(hasClaimedDailyReward));
    GameTool::Save();
}

// --- progress ---

bool TaskManager::ShopDayRunning() {
    TimeMangaer* clock = Engine::Exists() ? TimeMangaer::Instance() : nullptr;
    return clock && clock->IsDaylight() && !clock->IsNight();
}

void TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId triggerId, int addcount) {
    // An Online report during the shop day also advances the ShopOpenTimer tasks, by 1 whatever
    // addcount is. The nested call goes no deeper, because its own trigger is not Online.
    if (triggerId == E_TaskTriggerId::Online && ShopDayRunning())
        UpdateTasksByTriggerID(E_TaskTriggerId::ShopOpenTimer, 1);
    // Ids are collected first and each is looked up again on its turn, because an update raises
    // events whose subscribers may claim or advance tasks in between.
    std::vector<int> listening;
    for (const auto& task : taskDictionary)
        if (task->eventListenerType == triggerId) listening.push_back(task->taskId);
    for (const int id : listening)
        UpdateTaskProgress(id, addcount);
}

void TaskManager::UpdateTaskProgress(int taskId) {
    UpdateTaskProgress(taskId, 1);
}

void TaskManager::UpdateTaskProgress(int taskId, int increment) {
    // task is still used after the events below, so their subscribers must not reload the list,
    // which would destroy it.
    TaskData* task = Find(taskId);
    if (!task) {
        GameTool::LogError("任务 ID " + std::to_string(taskId) + " 不存在！");
        return;
    }
    const bool daily = task->taskType == TaskType::Daily;
    if (task->isRewardClaimed) {
        task->currentCount = ClampToInt(static_cast<int64_t>(task->currentCount) + increment);
    } else if (daily && task->currentCount >= task->requiredCount) {
        // A full but unclaimed daily task only repeats the notice: its count cannot grow, so there
        // is nothing to save or redraw.
        EventDispatcher::TriggerEvent(E_MessageType::HasTaskComplete, task->taskType);
        return;
    } else {
        task->currentCount = ClampToInt(static_cast<int64_t>(task->currentCount) + increment);
        // Achievements notify on every advance at or above the goal.
        if (task->currentCount >= task->requiredCount)
            EventDispatcher::TriggerEvent(E_MessageType::HasTaskComplete, task->taskType);
    }
    // Daily surplus is cut off: 2 of 3 plus 5 makes 7 and is stored as 3. Achievements keep
    // theirs, and it counts towards the next tier.
    if (daily) task->currentCount = std::min(task->currentCount, task->requiredCount);
    TaskStatusChanged.Raise(taskId);
    GameTool::LogWarning("任务管理:任务ID【" + std::to_string(taskId) + "】增加任务计数【" +
                         std::to_string(increment) + "】,当前任务已领取【" +
                         GameTool::BoolText(task->isRewardClaimed) + "】");
    SaveProgress();
}

int TaskManager::CheckTaskStatus(int taskId) {
    const TaskData* task = Find(taskId);
    if (!task) {
        GameTool::LogError("任务 ID " + std::to_string(taskId) + " 不存在！");
        return -1;
    }
    // Claimed goes before the count, which stays at the goal after a daily claim. The results 0, 1
    // and 2 match the button states of TaskItemGrid; -1 above means no such task.
    if (task->isRewardClaimed) return 2;
    return task->currentCount >= task->requiredCount ? 1 : 0;
}

// --- rewards ---

bool TaskManager::ClaimTaskReward(int taskId) {
    TaskData* task = Find(taskId);
    if (!task) {
        GameTool::LogError("任务 ID " + std::to_string(taskId) + " 不存在！");
        return false;
    }
    // Turns down a repeated click on a daily task. An achievement is not marked claimed, so only
    // its count against the new goal holds back the next claim.
    if (task->isRewardClaimed || task->currentCount < task->requiredCount) {
        GameTool::LogWarning("任务 ID " + std::to_string(taskId) + " 的奖励已经领取或任务未完成！");
        return false;
    }
    // The payment reports triggers that may advance this very task; the list is taken first.
    const std::vector<Reward> rewards = task->rewards;
    DistributeRewards(rewards, task->taskType);
    GameTool::Log("任务 ID " + std::to_string(taskId) + " 的奖励已成功领取！");
    if (task->taskType == TaskType::InfiniteAchievement) {
        // The tier has to rise before the goal is worked out from it. With functId 2, a count of
        // 35 against 30 on tier 1 becomes 35 against 80 on tier 2; the count is not reset.
        task->UpdateLevel();
        CalculateTaskValues(*task);
    } else {
        // Marked before the event, so subscribers that ask for the daily completion already find
        // this task counted.
        task->isRewardClaimed = true;
        DailyTaskRewardClaimed.Raise();
    }
    namespace a = analytics;
    TavroSdk::Instance().Track(a::event::UI,
                               KVItems{{a::key::scene, std::string(a::value::task_panel)},
                                       {a::key::ui_action, std::string(a::value::click_complete)},
                                       {a::key::task_type, std::string(TaskTypeName(task->taskType))},
                                       {a::key::task_id, taskId}});
    SaveProgress();
    return true;
}

void TaskManager::DistributeRewards(const std::vector<Reward>& rewards, TaskType taskType) {
    const char* scene = taskType == TaskType::InfiniteAchievement ? AchievementScene : MissionScene;
    for (const Reward& reward : rewards) {
        switch (reward.type) {
            case RewardType::Cash:
                GameTool::Log("发放现金奖励: " + std::to_string(reward.amount));
                DataManager::AddMoney(static_cast<float>(reward.amount), scene, "");
                break;
            case RewardType::San:
                GameTool::Log("发放San值奖励: " + std::to_string(reward.amount));
                DataManager::AddEnergy(reward.amount, scene, "");
                break;
            // Reachable, since a definition may hold any int as reward type; the remaining rewards
            // are still paid.
            default:
                GameTool::LogWarning("未知的奖励类型: " + std::to_string(static_cast<int>(reward.type)));
                break;
        }
    }
}

bool TaskManager::ClaimAllDayilyTaskReward() {
    if (hasClaimedDailyReward || GetDailyTasksCompletionStatus() < FullCompletion) return false;
    // Set before paying, so that a call coming back in from AddEnergy cannot pay the bonus again.
    hasClaimedDailyReward = true;
    DataManager::AddEnergy(AllDailyTaskBonusEnergy, AllDailyTaskScene, "");
    SaveProgress();
    return true;
}

// --- daily tasks ---

int TaskManager::GetDailyTasksCompletionStatus() {
    int total = 0;
    int done = 0;
    for (const auto& task : taskDictionary) {
        if (task->taskType != TaskType::Daily) continue;
        ++total;
        if (task->currentCount >= task->requiredCount && task->isRewardClaimed) ++done;
    }
    if (total == 0) {
        GameTool::LogWarning("没有找到任何 Daily 类型的任务！");
        return 0;
    }
    const float percent = static_cast<float>(done) / static_cast<float>(total) * 100.0f;
    // Exact comparison works because equal counts divide to exactly 1. For anything less the
    // fraction is dropped rather than rounded up: 2 of 3 is 66.67 and returns 66.
    if (percent == static_cast<float>(FullCompletion)) {
        GameTool::Log("所有 Daily 类型的任务均已全部完成并领取了奖励！");
        return FullCompletion;
    }
    GameTool::Log("Daily 类型的任务完成进度: " + std::to_string(percent) + "%");
    return static_cast<int>(percent);
}

std::string TaskManager::GetDailyTasksCompletionStatusAsString() {
    int total = 0;
    int done = 0;
    for (const auto& task : taskDictionary) {
        if (task->taskType != TaskType::Daily) continue;
        ++total;
        if (task->currentCount >= task->requiredCount && task->isRewardClaimed) ++done;
    }
    if (total == 0) {
        GameTool::LogWarning("没有找到任何 Daily 类型的任务！");
        return "0/0";
    }
    return std::to_string(done) + "/" + std::to_string(total);
}

void TaskManager::ResetDailyTasks() {
    if (!loaded) {
        // Nothing to reset yet; the loading starts the new task day.
        resetPending = true;
        return;
    }
    for (const auto& task : taskDictionary) {
        // Achievements run on across days and keep their count and tier.
        if (task->taskType != TaskType::Daily) continue;
        task->currentCount = 0;
        task->isRewardClaimed = false;
    }
    hasClaimedDailyReward = false;
    SaveProgress();
    GameTool::Log("所有 Daily 类型的任务已重置！");
}

// --- lookups ---

TaskData* TaskManager::Find(int taskId) {
    // Silent on a miss, which loading relies on to spot repeated ids; GetTaskById is the one that
    // logs.
    const auto it = taskIndex.find(taskId);
    return it == taskIndex.end() ? nullptr : it->second;
}

TaskData* TaskManager::GetTaskById(int taskId) {
    TaskData* task = Find(taskId);
    if (!task) GameTool::LogError("任务 ID " + std::to_string(taskId) + " 不存在！");
    return task;
}

std::vector<TaskData*> TaskManager::AllTaskData() {
    std::vector<TaskData*> all;
    all.reserve(taskDictionary.size());
    for (const auto& task : taskDictionary)
        all.push_back(task.get());
    return all;
}

void TaskManager::CalculateTaskValues(TaskData& task) {
    if (task.taskType != TaskType::InfiniteAchievement) return;
    // The cap keeps the products below within 64 bits: 150 * 100000 * 100000 is 1.5e12, which
    // ClampToInt then lowers to 2147483647.
    const int64_t level = std::clamp<int64_t>(task.level, TaskData::FirstLevel, MaxFormulaLevel);
    int64_t goal = task.requiredCount;
    switch (task.functId) {
        case 0:
            goal = CalculateSalesTask(level);
            // This count is set to what GetCurrentLevel returns on each load and claim, replacing
            // the saved or gathered one.
            task.currentCount = DataManager::GetCurrentLevel();
            if (!task.rewards.empty()) task.rewards.front().amount = SalesTaskRewardAmount;
            break;
        case 1:
            goal = CalculateTotalDayTimesTask(level);
            break;
        case 2:
            goal = CalculateTotalCashTimesTask(level);
            break;
        case 3:
            goal = CalculateTotalBuyTimesTask(level);
            break;
        case 4:
            goal = CalculateTotalOpenTimeTask(level);
            break;
        case 5:
            goal = CalculateTotalProfitTask(level);
            break;
        case 6:
            goal = CalculateTotalTrashTimesTask(level);
            break;
        case 7:
            goal = CalculateTotalCostMoneyTask(level);
            break;
        case 8:
            goal = CalculateTotalCostEnergyTask(level);
            break;
        default:
            GameTool::LogWarning("没有找到任务类型 " + std::to_string(task.functId) + " 的计算公式！");
            // Leaves the requiredCount of the definition; functId -1, the default, ends up here
            // too.
            return;
    }
    task.requiredCount = ClampToInt(goal);
}

// --- goal formulas ---

int64_t TaskManager::CalculateSalesTask(int64_t level) {
    // Tiers 1, 2 and 3 need 5, 10 and 15.
    return 5 * level;
}
int64_t TaskManager::CalculateTotalDayTimesTask(int64_t level) {
    // level / 3 is a whole-number division, so the second term is 0 on the first two tiers: 6, 12,
    // then 18 + 1 * 8 = 26.
    return 6 * level + level / 3 * (level + 5);
}
int64_t TaskManager::CalculateTotalCashTimesTask(int64_t level) {
    // Tiers 1 to 3 give 30, 80 and 150.
    return level * (10 * level + 20);
}
int64_t TaskManager::CalculateTotalBuyTimesTask(int64_t level) {
    // Tiers 1 to 3 give 17, 52 and 105.
    return level * (9 * level + 8);
}
int64_t TaskManager::CalculateTotalOpenTimeTask(int64_t level) {
    // Dividing by 10 and multiplying again drops the last digit, so each goal ends in 5: tier 2
    // has 2 * 6 = 12, cut to 10, giving 15; tier 3 has 21, giving 25.
    return level * (level + 4) / 10 * 10 + 5;
}
int64_t TaskManager::CalculateTotalProfitTask(int64_t level) {
    // Tiers 1 to 3 give 150, 600 and 1350.
    return 150 * level * level;
}
int64_t TaskManager::CalculateTotalTrashTimesTask(int64_t level) {
    const double l = static_cast<double>(level);
    // The factor 8.5 makes halves on odd tiers, and floor drops them: tier 1 has 16.5 and gives
    // 16, tier 3 has 100.5 and gives 100.
    return static_cast<int64_t>(std::floor((8.5 * l + 8.0) * l));
}
int64_t TaskManager::CalculateTotalCostMoneyTask(int64_t level) {
    // The product is 0 on tier 1, which leaves 100; tier 2 gives 14 * 8 + 100 = 212 and tier 3
    // gives 436.
    return 7 * level * (8 * level - 8) + 100;
}
int64_t TaskManager::CalculateTotalCostEnergyTask(int64_t level) {
    // Tier 1 gives 10, tier 2 gives 1 * 7 + 10 = 17 and tier 3 gives 26.
    return (level - 1) * (level + 5) + 10;
}

}  // namespace mm
