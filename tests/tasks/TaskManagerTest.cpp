/*
 * Checks the task system through its static interface: which definitions load, how goals are
 * derived, how triggers advance counts, how claims pay, when daily tasks are cleared and what is
 * saved. A typical test writes definitions, calls Start, sends triggers or account changes, then
 * compares the task, the notices and the stored text. The status codes expected are 0 for a goal
 * not reached, 1 for reached and unclaimed, 2 for claimed and -1 for an unknown id. Tests that
 * keep saved daily progress also store a recent last-entry time, because the first start of a day
 * clears it.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/DataManager.h"
#include "tasks/TaskFixture.h"

namespace mm {
namespace {

using TaskManagerTest = test::TaskFixture;

// --- the shipped definitions ---

TEST_F(TaskManagerTest, TheShippedDefinitionsGiveADayOfTasksAndAnAchievementPerFormula) {
    DataPaths::SetAssetFolder(test::RepositoryAssets().string());
    Start();
    EXPECT_EQ(ErrorCount(), 0);

    std::set<E_TaskTriggerId> dailyTriggers;
    // A multiset, so that two achievements sharing a formula show up as a count of 2 instead of
    // merging.
    std::multiset<int> formulas;
    for (const TaskData* task : TaskManager::AllTaskData()) {
        EXPECT_FALSE(task->rewards.empty()) << task->taskId;
        EXPECT_FALSE(task->description.empty()) << task->taskId;
        if (task->taskType == TaskType::Daily) {
            dailyTriggers.insert(task->eventListenerType);
            EXPECT_GE(task->requiredCount, 1) << task->taskId;
        } else {
            formulas.insert(task->functId);
            EXPECT_GT(task->requiredCount, 0) << task->taskId;
        }
    }
    for (E_TaskTriggerId trigger :
         {E_TaskTriggerId::OpenTheDoor, E_TaskTriggerId::CashCounter, E_TaskTriggerId::PurchaseItems,
          E_TaskTriggerId::OnTrashDisposals, E_TaskTriggerId::Profit, E_TaskTriggerId::Online}) {
        EXPECT_TRUE(dailyTriggers.contains(trigger)) << TaskTriggerName(trigger);
    }
    EXPECT_GE(dailyTriggers.size(), 6u);
    for (int functId = 0; functId <= 8; ++functId)
        EXPECT_EQ(formulas.count(functId), 1u) << functId;
    // The text counts tasks while the set holds distinct triggers, so the totals agree only if no
    // two daily tasks share a trigger.
    EXPECT_EQ(TaskManager::GetDailyTasksCompletionStatusAsString(),
              "0/" + std::to_string(dailyTriggers.size()));
}

// --- achievement goals ---

TEST_F(TaskManagerTest, AchievementGoalsFollowTheirFormulaPerTier) {
    // Rows are functId 0 to 8, columns tiers 1 to 6. Later tests rely on them: row 2 gives the
    // cash achievement 30 then 80, row 0 the level task 5 then 10.
    const int expected[9][6] = {
        {5, 10, 15, 20, 25, 30},      {6, 12, 26, 33, 40, 58},          {30, 80, 150, 240, 350, 480},
        {17, 52, 105, 176, 265, 372}, {5, 15, 25, 35, 45, 65},          {150, 600, 1350, 2400, 3750, 5400},
        {16, 50, 100, 168, 252, 354}, {100, 212, 436, 772, 1220, 1780}, {10, 17, 26, 37, 50, 65},
    };
    for (int functId = 0; functId < 9; ++functId) {
        for (int level = 1; level <= 6; ++level) {
            TaskData task;
            task.taskType = TaskType::InfiniteAchievement;
            task.functId = functId;
            task.level = level;
            TaskManager::CalculateTaskValues(task);
            EXPECT_EQ(task.requiredCount, expected[functId][level - 1])
                << "functId " << functId << " L " << level;
        }
    }
}

TEST_F(TaskManagerTest, GoalsOfUnknownFormulasDailyTasksAndHugeTiersStayWithinBounds) {
    GameTool::needDebugLogShow = true;
    TaskData unknown;
    unknown.taskType = TaskType::InfiniteAchievement;
    unknown.functId = 42;
    unknown.requiredCount = 9;
    TaskManager::CalculateTaskValues(unknown);
    EXPECT_EQ(unknown.requiredCount, 9);
    EXPECT_TRUE(Logged("没有找到任务类型 42 的计算公式！", LogLevel::Warning));

    // taskType keeps its default. Formula 2 would give 30 at the first tier, so a goal still at 3
    // shows that no formula was applied.
    TaskData daily;
    daily.functId = 2;
    daily.requiredCount = 3;
    TaskManager::CalculateTaskValues(daily);
    EXPECT_EQ(daily.requiredCount, 3);

    TaskData huge;
    huge.taskType = TaskType::InfiniteAchievement;
    huge.functId = 5;
    // Row 5 of the table above fits 150 times the tier squared, so this tier would ask for 6e20,
    // beyond even a 64-bit integer. The goal has to stop at INT_MAX instead of wrapping.
    huge.level = 2000000000;
    TaskManager::CalculateTaskValues(huge);
    EXPECT_EQ(huge.requiredCount, INT_MAX);
}

// This count mirrors the level instead of adding up reports: level 4 before the start gives 4,
// reaching level 5 gives 5. The claim moves the goal from 5 to 10 and leaves the count.
TEST_F(TaskManagerTest, TheLevelTaskShowsThePlayersLevel) {
    WriteTasks("level.json", Achievement(1, "OnLevelUp", 0, R"([{"type":"San","amount":9}])"));
    GameTool::SetInt(DataManager::CurrentLevelKey, 4);
    Start();
    EXPECT_EQ(Task(1).currentCount, 4);
    EXPECT_EQ(Task(1).requiredCount, 5);
    // The definition says 9 but the task holds 2, so the file's amount is not what gets paid: the
    // claim below lifts energy from 10 to 12.
    EXPECT_EQ(Task(1).rewards.at(0).amount, 2);

    GameTool::SetInt(DataManager::CurrentEnergyKey, 10);
    DataManager::AddExp(13);  // level 5
    EXPECT_EQ(Task(1).currentCount, 5);
    EXPECT_EQ(TaskManager::CheckTaskStatus(1), 1);
    EXPECT_TRUE(TaskManager::ClaimTaskReward(1));
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 12);
    EXPECT_EQ(Task(1).level, 2);
    EXPECT_EQ(Task(1).requiredCount, 10);
    EXPECT_EQ(Task(1).currentCount, 5);
}

// --- advancing and claiming ---

TEST_F(TaskManagerTest, AnAchievementNotifiesAtEveryAdvanceFromItsGoalAndRisesWhenClaimed) {
    // Formula 2 sets the goal to 30. The count runs 29, 30, 31 with a notice at 30 and another at
    // 31, since an achievement is not capped at its goal.
    WriteTasks("cash.json", Achievement(7, "CashCounter", 2));
    Start();
    ASSERT_EQ(Task(7).requiredCount, 30);
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::CashCounter, 29);
    EXPECT_TRUE(completions.empty());
    EXPECT_FALSE(TaskManager::ClaimTaskReward(7));

    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::CashCounter, 1);
    EXPECT_EQ(completions, std::vector<TaskType>{TaskType::InfiniteAchievement});
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::CashCounter, 1);
    EXPECT_EQ(completions.size(), 2u);
    EXPECT_EQ(TaskManager::CheckTaskStatus(7), 1);

    // Drops what was tracked so far, so that the events checked below can only come from the
    // claim.
    sdk->tracked.clear();
    EXPECT_TRUE(TaskManager::ClaimTaskReward(7));
    EXPECT_EQ(Task(7).level, 2);
    EXPECT_EQ(Task(7).requiredCount, 80);
    // The count is carried over, not reduced by the old goal: 31 of 80 puts the status back to 0,
    // and the claimed mark is off again for the next tier.
    EXPECT_EQ(Task(7).currentCount, 31);
    EXPECT_FALSE(Task(7).isRewardClaimed);
    EXPECT_EQ(TaskManager::CheckTaskStatus(7), 0);
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), 120.0f);

    const auto ui = Tracked("UI");
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_EQ(Value<std::string>(ui[0], "scene"), "task_panel");
    EXPECT_EQ(Value<std::string>(ui[0], "ui_action"), "click_complete");
    EXPECT_EQ(Value<std::string>(ui[0], "task_type"), "InfiniteAchievement");
    EXPECT_EQ(Value<int>(ui[0], "task_id"), 7);
    EXPECT_EQ(Value<std::string>(Tracked("Currency").at(0), "scene"), "achievement");
    EXPECT_EQ(GameTool::GetString(TaskManager::AllTaskProcessKey),
              R"([{"taskId":7,"currentCount":31,"isRewardClaimed":false,"level":2}])");
}

TEST_F(TaskManagerTest, ADailyTaskStopsAtItsGoalAndPaysOnce) {
    WriteTasks("trash.json", Daily(3, "OnTrashDisposals", 3));
    Start();
    // Five reported against a goal of 3: the surplus is cut off, and the whole jump makes one
    // notice and one status change. The 3 in statusChanges is the task id, not the count.
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::OnTrashDisposals, 5);
    EXPECT_EQ(Task(3).currentCount, 3);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(statusChanges, std::vector<int>{3});

    // Reached and unclaimed: only the notice is repeated, nothing changes or is saved.
    const std::string saved = GameTool::GetString(TaskManager::AllTaskProcessKey);
    // A marker in place of the saved progress: had the next trigger saved, it would be
    // overwritten. The true text goes back before the claim.
    GameTool::SetString(TaskManager::AllTaskProcessKey, "marker");
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::OnTrashDisposals, 1);
    EXPECT_EQ(completions.size(), 2u);
    EXPECT_EQ(statusChanges.size(), 1u);
    EXPECT_EQ(GameTool::GetString(TaskManager::AllTaskProcessKey), "marker");
    GameTool::SetString(TaskManager::AllTaskProcessKey, saved);

    EXPECT_TRUE(TaskManager::ClaimTaskReward(3));
    EXPECT_EQ(TaskManager::CheckTaskStatus(3), 2);
    EXPECT_FALSE(TaskManager::ClaimTaskReward(3));
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), 30.0f);
    EXPECT_EQ(Value<std::string>(Tracked("Currency").at(0), "scene"), "mission");
    // A claimed daily task goes on counting, still within its goal.
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::OnTrashDisposals, 2);
    EXPECT_EQ(Task(3).currentCount, 3);
    EXPECT_EQ(completions.size(), 2u);
}

// Only claimed tasks count towards the bonus, not reached ones: two of three claimed is 200 / 3,
// cut to 66, and the bonus is refused although task 3 merely awaits its claim.
TEST_F(TaskManagerTest, TheAllDailyBonusNeedsEveryDailyTaskClaimedAndIsPaidOnce) {
    WriteTasks("daily.json", "[" + Daily(1, "OpenTheDoor", 1) + "," + Daily(2, "CashCounter", 2) + "," +
                                 Daily(3, "PurchaseItems", 1) + "]");
    // The test never sends this trigger itself; claiming a daily task does, which is why task 9
    // stands at 2 after two claims.
    WriteTasks("dailies_done.json", Achievement(9, "DaillyTaskBeCompleted", 2));
    Start();
    GameTool::SetInt(DataManager::CurrentEnergyKey, 30);
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::OpenTheDoor, 1);
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::CashCounter, 2);
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::PurchaseItems, 4);
    ASSERT_TRUE(TaskManager::ClaimTaskReward(1));
    ASSERT_TRUE(TaskManager::ClaimTaskReward(2));

    EXPECT_EQ(TaskManager::GetDailyTasksCompletionStatus(), 66);
    EXPECT_EQ(TaskManager::GetDailyTasksCompletionStatusAsString(), "2/3");
    EXPECT_FALSE(TaskManager::ClaimAllDayilyTaskReward());
    EXPECT_EQ(Task(9).currentCount, 2);  // each daily claim counts once

    ASSERT_TRUE(TaskManager::ClaimTaskReward(3));
    EXPECT_EQ(TaskManager::GetDailyTasksCompletionStatus(), 100);
    EXPECT_EQ(TaskManager::GetDailyTasksCompletionStatusAsString(), "3/3");
    EXPECT_TRUE(TaskManager::ClaimAllDayilyTaskReward());
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 35);
    EXPECT_TRUE(TaskManager::HasClaimedDailyReward());
    EXPECT_EQ(GameTool::GetString(TaskManager::AllDailyTaskCompleteGetStateKey), "True");
    EXPECT_FALSE(TaskManager::ClaimAllDayilyTaskReward());
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 35);
    const auto energy = Tracked("Currency");
    EXPECT_EQ(Value<std::string>(energy.back(), "scene"), "all_dailytask_complete");
}

// With no daily task the percentage would divide by zero; it answers 0 with a warning, and the
// bonus is refused even though nothing is left unclaimed.
TEST_F(TaskManagerTest, WithoutDailyTasksTheCompletionIsZero) {
    GameTool::needDebugLogShow = true;
    WriteTasks("a.json", Achievement(1, "GameDay", 1));
    Start();
    EXPECT_EQ(TaskManager::GetDailyTasksCompletionStatus(), 0);
    EXPECT_EQ(TaskManager::GetDailyTasksCompletionStatusAsString(), "0/0");
    EXPECT_TRUE(Logged("没有找到任何 Daily 类型的任务！", LogLevel::Warning));
    EXPECT_FALSE(TaskManager::ClaimAllDayilyTaskReward());
}

// Amounts become whole counts in two ways. Income of 12.3 counts 13, rounded up; costs go to the
// nearest whole number with halves going to the even one, so 2.5 adds 2 and 3.5 adds 4, making 6.
TEST_F(TaskManagerTest, TheAccountsReportsAdvanceTheTasks) {
    WriteTasks("money.json", "[" + Daily(1, "Profit", 1000) + "," + Daily(2, "MoneyCost", 1000) + "," +
                                 Daily(3, "EnergyCost", 100) + "," + Achievement(4, "OnLevelUp", 0) + "]");
    Start();
    GameTool::SetFloat(DataManager::CurrentMoneyKey, 100.0f);
    DataManager::AddMoney(12.3f, "pos", "");
    EXPECT_EQ(Task(1).currentCount, 13);
    DataManager::AddMoney(-2.5f, "product", "");
    EXPECT_EQ(Task(2).currentCount, 2);
    DataManager::AddMoney(-3.5f, "product", "");
    EXPECT_EQ(Task(2).currentCount, 6);
    GameTool::SetInt(DataManager::CurrentEnergyKey, 40);
    DataManager::AddEnergy(-7, "server", "");
    EXPECT_EQ(Task(3).currentCount, 7);
    DataManager::AddExp(7);
    EXPECT_EQ(Task(4).currentCount, 2);
}

TEST_F(TaskManagerTest, OnlineMinutesCountAsOpeningTimeWhileTheShopDayRuns) {
    WriteTasks("online.json", "[" + Daily(1, "Online", 100) + "," + Daily(2, "ShopOpenTimer", 100) + "]");
    Start();
    StepSeconds(60);
    EXPECT_EQ(Task(1).currentCount, 1);
    EXPECT_EQ(Task(2).currentCount, 0);
    Clock().DayStart();
    // The second minute mark falls within the 119 seconds run so far. The opening count rises with
    // that mark, although the shop day itself has run for less than a minute.
    StepSeconds(59);
    EXPECT_EQ(Task(1).currentCount, 2);
    EXPECT_EQ(Task(2).currentCount, 1);
}

TEST_F(TaskManagerTest, ARewardedVideoAndAnUnknownRewardTypeAreHandled) {
    GameTool::needDebugLogShow = true;
    // An unknown reward type given as a number is accepted at loading and only warned about when
    // claimed; an unknown name, such as Gold in the broken definitions below, drops the whole
    // task. The San reward after it is still paid.
    WriteTasks("ad.json",
               Daily(1, "OnWatchRewardAD", 1, R"([{"type":7,"amount":3},{"type":"San","amount":1}])"));
    Start();
    ASSERT_TRUE(GameTool::onWatchRewardAD);
    GameTool::onWatchRewardAD();
    EXPECT_EQ(Task(1).currentCount, 1);
    GameTool::SetInt(DataManager::CurrentEnergyKey, 10);
    EXPECT_TRUE(TaskManager::ClaimTaskReward(1));
    EXPECT_TRUE(Logged("未知的奖励类型: 7", LogLevel::Warning));
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 11);
}

TEST_F(TaskManagerTest, UnknownTaskIdsAreLoggedAndChangeNothing) {
    WriteTasks("one.json", Daily(1, "OpenTheDoor", 1));
    Start();
    EXPECT_EQ(TaskManager::GetTaskById(404), nullptr);
    TaskManager::UpdateTaskProgress(404);
    EXPECT_EQ(TaskManager::CheckTaskStatus(404), -1);
    EXPECT_FALSE(TaskManager::ClaimTaskReward(404));
    int missing = 0;
    for (const auto& l : lines)
        missing += l.text == "任务 ID 404 不存在！" ? 1 : 0;
    // One line for each of the four calls above, the plain lookup included.
    EXPECT_EQ(missing, 4);
    EXPECT_TRUE(statusChanges.empty());
}

// --- task days ---

TEST_F(TaskManagerTest, ANewTaskDayClearsTheDailyTasksAndLeavesTheAchievements) {
    // Both tasks listen to the same trigger, so one report takes each to 2. The daily one is
    // claimed before the reset to show that its claimed mark is cleared along with the count.
    WriteTasks("tasks.json", "[" + Daily(1, "CashCounter", 2) + "," + Achievement(2, "CashCounter", 2) + "]");
    Start();
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::CashCounter, 2);
    ASSERT_TRUE(TaskManager::ClaimTaskReward(1));
    TaskManager::ResetDailyTasks();
    EXPECT_EQ(Task(1).currentCount, 0);
    EXPECT_FALSE(Task(1).isRewardClaimed);
    EXPECT_EQ(Task(2).currentCount, 2);
    EXPECT_FALSE(TaskManager::HasClaimedDailyReward());
    EXPECT_EQ(GameTool::GetString(TaskManager::AllDailyTaskCompleteGetStateKey), "False");
}

// A last entry 60 seconds ago is the same day and the saved 3 stays; 86400 seconds is a full day
// back and the count drops to 0.
TEST_F(TaskManagerTest, OnlyTheFirstStartOfACalendarDayStartsANewTaskDay) {
    WriteTasks("one.json", Daily(1, "CashCounter", 5));
    GameTool::SetString(TimeMangaer::LastEnterTimeKey, std::to_string(Now() - 60));
    GameTool::SetString(TaskManager::AllTaskProcessKey,
                        R"([{"taskId":1,"currentCount":3,"isRewardClaimed":false,"level":1}])");
    Start();
    EXPECT_EQ(Task(1).currentCount, 3);

    // For a second start the host must go, so that CreateHost repeats the first-start check, and
    // the task system must forget its tasks, so that Initialize reads the store again.
    DestroyHost();
    TaskManager::ResetForTests();
    GameTool::SetString(TimeMangaer::LastEnterTimeKey, std::to_string(Now() - 86400));
    Start();
    EXPECT_EQ(Task(1).currentCount, 0);
}

TEST_F(TaskManagerTest, CrossingFourInSimulatedTimeResetsTheDailyTasks) {
    WriteTasks("one.json", Daily(1, "CashCounter", 5));
    // From 03:59:30, 29 seconds reach 03:59:59 with the count still 2, and two more reach
    // 04:00:01, past the reset. The clock has to be the simulated one, which moves with the steps.
    const int64_t start = LocalUnix(2026, 12, 24, 3, 59, 30);
    engine->clock().UseSimulated(static_cast<double>(start));
    // Ten minutes earlier is the same calendar day, so the start itself clears nothing and the
    // drop to 0 comes from crossing four.
    GameTool::SetString(TimeMangaer::LastEnterTimeKey, std::to_string(start - 600));
    Start();
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::CashCounter, 2);
    StepSeconds(29);
    EXPECT_EQ(Task(1).currentCount, 2);
    StepSeconds(2);
    EXPECT_EQ(Task(1).currentCount, 0);
    EXPECT_EQ(Clock().NextDailyResetTime(), LocalUnix(2026, 12, 25, 4, 0, 0));
}

// With no tasks loaded the reset cannot be carried out yet, so it is remembered: the stored text
// stays as it is until Start loads it and applies the reset.
TEST_F(TaskManagerTest, AResetAskedForBeforeTheTasksAreLoadedIsApplied) {
    WriteTasks("one.json", Daily(1, "CashCounter", 5));
    // A recent entry keeps the start's own new-day check from clearing the count and hiding a lost
    // request.
    GameTool::SetString(TimeMangaer::LastEnterTimeKey, std::to_string(Now() - 60));
    GameTool::SetString(TaskManager::AllTaskProcessKey,
                        R"([{"taskId":1,"currentCount":3,"isRewardClaimed":true,"level":1}])");
    GameTool::SetString(TaskManager::AllDailyTaskCompleteGetStateKey, "True");
    TaskTriggerReporter::ResetDailyTasks();  // the clock's 04:00, before the ordered loading
    TaskManager::ResetDailyTasks();          // ... and a direct call
    EXPECT_EQ(GameTool::GetString(TaskManager::AllTaskProcessKey),
              R"([{"taskId":1,"currentCount":3,"isRewardClaimed":true,"level":1}])");
    Start();
    EXPECT_EQ(Task(1).currentCount, 0);
    EXPECT_FALSE(Task(1).isRewardClaimed);
    EXPECT_FALSE(TaskManager::HasClaimedDailyReward());
}

// --- loading and saving ---

TEST_F(TaskManagerTest, SavedProgressIsReconciledWithTheDefinitions) {
    GameTool::needDebugLogShow = true;
    // The save knows tasks 99 and 1, the definitions 1 and 2. Task 99 is dropped, 1 keeps its
    // count and claim, and 2 is added at tier 1, where formula 1 gives a goal of 6.
    WriteTasks("a.json", "[" + Daily(1, "CashCounter", 5) + "," + Achievement(2, "GameDay", 1) + "]");
    GameTool::SetString(TimeMangaer::LastEnterTimeKey, std::to_string(Now() - 60));
    GameTool::SetString(TaskManager::AllTaskProcessKey,
                        R"([{"taskId":99,"currentCount":5,"isRewardClaimed":false,"level":3},)"
                        R"({"taskId":1,"currentCount":2,"isRewardClaimed":true,"level":1}])");
    Start();
    EXPECT_EQ(Task(1).currentCount, 2);
    EXPECT_TRUE(Task(1).isRewardClaimed);
    EXPECT_EQ(Task(2).currentCount, 0);
    EXPECT_EQ(Task(2).level, 1);
    EXPECT_EQ(Task(2).requiredCount, 6);
    EXPECT_TRUE(Logged("添加新任务 mission.achievement.GameDay(2)", LogLevel::Info));
    EXPECT_TRUE(Logged("任务 ID 99 不再存在，移除其进度数据.", LogLevel::Warning));
    EXPECT_EQ(GameTool::GetString(TaskManager::AllTaskProcessKey),
              R"([{"taskId":1,"currentCount":2,"isRewardClaimed":true,"level":1},)"
              R"({"taskId":2,"currentCount":0,"isRewardClaimed":false,"level":1}])");
    EXPECT_EQ(GameTool::GetString(TaskManager::AllDailyTaskCompleteGetStateKey), "False");
}

TEST_F(TaskManagerTest, BrokenSavedProgressIsLoggedAndEveryTaskStartsFresh) {
    struct Case {
        const char* name;
        const char* saved;
        bool parseError;
        int count, level;
        bool claimed;
    };
    // Where parseError is true the entire save is lost, even if one member is at fault. Readable
    // entries are repaired instead: tier 0 becomes 1, count -4 becomes 0, and a claimed
    // achievement loses its claim but keeps its 40.
    const Case cases[] = {
        {"not JSON", "garbage", true, 0, 1, false},
        {"empty", "", true, 0, 1, false},
        {"an object", R"({"taskId":1})", true, 0, 1, false},
        {"null", "null", true, 0, 1, false},
        {"a number in the list", "[1]", true, 0, 1, false},
        {"missing members", R"([{"taskId":1}])", true, 0, 1, false},
        {"an id as text", R"([{"taskId":"1","currentCount":2,"isRewardClaimed":false,"level":1}])", true, 0,
         1, false},
        {"a claim as text", R"([{"taskId":1,"currentCount":2,"isRewardClaimed":"True","level":1}])", true, 0,
         1, false},
        {"a count beyond an int", R"([{"taskId":1,"currentCount":1e40,"isRewardClaimed":false,"level":1}])",
         true, 0, 1, false},
        {"a repeated id",
         R"([{"taskId":1,"currentCount":2,"isRewardClaimed":false,"level":2},)"
         R"({"taskId":1,"currentCount":3,"isRewardClaimed":false,"level":2}])",
         true, 0, 1, false},
        {"cut off", R"([{"taskId":1,"currentCount":2,)", true, 0, 1, false},
        {"a tier below one", R"([{"taskId":1,"currentCount":4,"isRewardClaimed":false,"level":0}])", false, 4,
         1, false},
        {"a negative count", R"([{"taskId":1,"currentCount":-4,"isRewardClaimed":false,"level":2}])", false,
         0, 2, false},
        {"a claimed achievement", R"([{"taskId":1,"currentCount":40,"isRewardClaimed":true,"level":1}])",
         false, 40, 1, false},
        {"an empty list", "[]", false, 0, 1, false},
    };
    WriteTasks("a.json", Achievement(1, "CashCounter", 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise an error logged by an earlier case would count for this one.
        lines.clear();
        GameTool::SetString(TaskManager::AllTaskProcessKey, c.saved);
        TaskManager::ResetForTests();
        TaskManager::Initialize();
        EXPECT_EQ(Logged("加载任务进度时发生错误: ", LogLevel::Error), c.parseError);
        EXPECT_EQ(Task(1).currentCount, c.count);
        EXPECT_EQ(Task(1).level, c.level);
        EXPECT_EQ(Task(1).isRewardClaimed, c.claimed);
        // The next save replaces the broken text.
        EXPECT_EQ(GameTool::GetString(TaskManager::AllTaskProcessKey),
                  "[{\"taskId\":1,\"currentCount\":" + std::to_string(c.count) +
                      ",\"isRewardClaimed\":false,\"level\":" + std::to_string(c.level) + "}]");
    }
    // This text is read as not claimed, and loading writes False over it.
    GameTool::SetString(TaskManager::AllDailyTaskCompleteGetStateKey, "maybe");
    TaskManager::ResetForTests();
    TaskManager::Initialize();
    EXPECT_FALSE(TaskManager::HasClaimedDailyReward());
    EXPECT_EQ(GameTool::GetString(TaskManager::AllDailyTaskCompleteGetStateKey), "False");
}

// Files are taken in the order of their names, which lets 04 replace task 1 from 01: its goal goes
// from 1 to 3.
TEST_F(TaskManagerTest, BrokenDefinitionsAreSkippedAndALaterOneReplacesAnEarlierOne) {
    WriteTasks("01_first.json", "[" + Daily(1, "OpenTheDoor", 1) + "," + Daily(2, "CashCounter", 4) + "]");
    WriteTasks("02_not_json.json", "{ this is not json");
    // Eleven entries, each refused with its own log line: no id, unknown task type, unknown
    // trigger, goal 0, no goal, a number as description, unknown reward name, rewards that are no
    // list, functId as text, and two that are no objects.
    WriteTasks("03_bad.json", R"([{"taskType":"Daily"},
        {"taskId":10,"taskType":"Weekly","description":"x","eventListenerType":"Online","requiredCount":1},
        {"taskId":11,"taskType":"Daily","description":"x","eventListenerType":"Dancing","requiredCount":1},
        {"taskId":12,"taskType":"Daily","description":"x","eventListenerType":"Online","requiredCount":0},
        {"taskId":13,"taskType":"Daily","description":"x","eventListenerType":"Online"},
        {"taskId":14,"taskType":"Daily","description":7,"eventListenerType":"Online","requiredCount":1},
        {"taskId":15,"taskType":"Daily","description":"x","eventListenerType":"Online","requiredCount":1,
         "rewards":[{"type":"Gold","amount":1}]},
        {"taskId":16,"taskType":"Daily","description":"x","eventListenerType":"Online","requiredCount":1,
         "rewards":{"type":"Cash"}},
        {"taskId":17,"taskType":1,"description":"x","eventListenerType":3,"functId":"two"},
        "text", 5])");
    WriteTasks("04_replaces.json", Daily(1, "OpenTheDoor", 3));
    // A single object without a list is accepted, and so are enum values as numbers: type 1 is
    // InfiniteAchievement, trigger 3 is PurchaseItems. Formula 3 gives the goal 17.
    WriteTasks(
        "05_numbers.json",
        R"({"taskId":20,"taskType":1,"description":"mission.achievement.PurchaseItems","eventListenerType":3,"functId":3})");
    // A valid task in a file that is not .json: id 30 must not turn up in the list.
    WriteTasks("notes.txt", Daily(30, "OpenTheDoor", 1));
    Start();

    std::vector<int> ids;
    for (const TaskData* task : TaskManager::AllTaskData())
        ids.push_back(task->taskId);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 20}));
    EXPECT_EQ(Task(1).requiredCount, 3);
    EXPECT_EQ(Task(20).taskType, TaskType::InfiniteAchievement);
    EXPECT_EQ(Task(20).eventListenerType, E_TaskTriggerId::PurchaseItems);
    EXPECT_EQ(Task(20).requiredCount, 17);
    EXPECT_TRUE(Logged("任务管理：任务数据无法读取 02_not_json.json", LogLevel::Error));
    int invalid = 0;
    for (const auto& l : lines)
        invalid += l.text.find("任务管理：任务数据无效 03_bad.json") != std::string::npos;
    EXPECT_EQ(invalid, 11);
}

TEST_F(TaskManagerTest, NoDefinitionFolderGivesNoTasks) {
    // This folder is never created. The error is logged, yet progress is still saved, as an empty
    // list, unlike in the next test, where loading has not run.
    DataPaths::SetAssetFolder((dataDir / "nowhere").string());
    Start();
    EXPECT_TRUE(TaskManager::AllTaskData().empty());
    EXPECT_TRUE(Logged("任务管理：找不到任务数据文件夹", LogLevel::Error));
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::CashCounter, 1);
    EXPECT_EQ(GameTool::GetString(TaskManager::AllTaskProcessKey), "[]");
}

// A save made before loading would put an empty list over a player's progress, so a trigger sent
// now must leave the key absent.
TEST_F(TaskManagerTest, BeforeLoadingThereAreNoTasksAndNothingIsSaved) {
    EXPECT_TRUE(TaskManager::AllTaskData().empty());
    EXPECT_FALSE(TaskManager::IsLoaded());
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::CashCounter, 1);
    EXPECT_FALSE(GameTool::HasKey(TaskManager::AllTaskProcessKey));
}

}  // namespace
}  // namespace mm
