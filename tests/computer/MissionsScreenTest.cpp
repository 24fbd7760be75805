// The missions screen and the box reward in the booted game: rows in the task manager's order on their
// pages, claiming a daily task and an achievement, the day's bar and the all-daily gift, the reminder
// marks, the page toggles; the box reward's growing offer.

#include <algorithm>
#include <string>

#include "computer/ComputerFixture.h"
#include "host/ui/Slider.h"
#include "host/ui/Toggle.h"
#include "progression/TaskItemGrid.h"
#include "progression/TaskManager.h"
#include "progression/UI_AchiMission.h"
#include "progression/UI_BoxReward.h"

namespace mm {
namespace {

using test::ComputerFixture;
using S = UI_AchiMission;
using R = TaskItemGrid;

// The helpers look the screens up by id on every call, so no test keeps a screen pointer of its
// own across a show or a hide. The tests that need progress add it before OpenMissions, so the
// page opens on tasks that are already finished.
class MissionsScreenTest : public ComputerFixture {
protected:
    static UI_AchiMission* Missions() { return Screen<UI_AchiMission>(E_UiId::AchiMission); }
    static UI_BoxReward* Box() { return Screen<UI_BoxReward>(E_UiId::BoxReward); }
    // An ASSERT in a helper leaves only the helper, so a test carries on after a failure here and
    // its later checks fail as well.
    void OpenMissions() {
        UIManager::Instance()->ShowUI(E_UiId::AchiMission);
        Step();
        ASSERT_TRUE(Shown(E_UiId::AchiMission));
        ASSERT_TRUE(Missions()->InitSucceeded());
    }
    // Brings a task to its goal.
    static void Finish(int taskId) {
        // UpdateTaskProgress adds to the count and does not set it, so only the missing part is
        // passed: with a goal of 16 and 6 done, that is 10. The id must belong to an existing
        // task.
        TaskData* task = TaskManager::GetTaskById(taskId);
        TaskManager::UpdateTaskProgress(taskId, task->requiredCount - task->currentCount);
    }
    static std::string RowText(const TaskItemGrid* row) {
        return ui::UiTestKit::TextOf(
            GameTool::FindTheChild(row->gameObject(), R::MissionTextName)->gameObject());
    }
    // Goes through a real click on the row's button and returns whether the click landed. Other
    // tests call CompleteTheMission directly when the button itself is not the point.
    bool PressClaim(const TaskItemGrid* row) {
        return kit->Click(GameTool::FindTheChild(row->gameObject(), R::GetButtonName)->gameObject());
    }
};

TEST_F(MissionsScreenTest, EveryTaskHasARowOnItsPageInTheTaskOrder) {
    OpenMissions();
    const std::vector<TaskData*> tasks = TaskManager::AllTaskData();
    // The sizes have to agree before the loop, which reads both lists with the same index.
    ASSERT_EQ(Missions()->AllGrids().size(), tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const TaskItemGrid* row = Missions()->AllGrids()[i].Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->TaskId(), tasks[i]->taskId);
        const char* page = tasks[i]->taskType == TaskType::Daily ? S::DailyPageName : S::AchievementPageName;
        // A row sits in a container inside its page, so the page is two parents up.
        EXPECT_EQ(row->transform()->Parent()->Parent()->gameObject()->name(), page) << row->TaskId();
        // Nothing has been played yet, so a row in another state here means that progress leaked
        // in at start-up.
        EXPECT_EQ(row->ShownState(), R::InProgress);
    }
    EXPECT_EQ(RowText(Missions()->GridOf(1)), "Open the shop (0/1)");
    EXPECT_EQ(Missions()->ShownPage(), S::DailyPage);
    EXPECT_TRUE(Active(Missions(), "rewareCount.txt"));
}

TEST_F(MissionsScreenTest, ClaimingAFinishedDailyTaskPaysItAndMovesTheBar) {
    Finish(1);  // open the shop: 20 cash
    OpenMissions();
    TaskItemGrid* row = Missions()->GridOf(1);
    EXPECT_EQ(row->ShownState(), R::Claimable);
    EXPECT_TRUE(Missions()->TipsShown(S::DailyPage));  // the daily page's reminder mark
    EXPECT_TRUE(Active(Missions(), R::CashLogoName));
    // Read just before the press, so the check holds whatever money the fixture starts with.
    const float money = DataManager::GetCurrentMoney();
    ASSERT_TRUE(PressClaim(row));
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), money + 20.0f);
    EXPECT_EQ(row->ShownState(), R::Claimed);
    const std::vector<TaskData*> tasks = TaskManager::AllTaskData();
    // The total is counted from the task list, so the expected text follows the table when daily
    // tasks are added or removed.
    const auto dailies = std::count_if(tasks.begin(), tasks.end(),
                                       [](const TaskData* t) { return t->taskType == TaskType::Daily; });
    EXPECT_EQ(TextOf(Missions(), S::TaskProcessCountName), "1/" + std::to_string(dailies));
    StepSeconds(1.2);  // the bar's animation
    auto* bar = GameTool::FindTheChildComponent<ui::Slider>(Missions()->gameObject(), S::DailyProcessName);
    EXPECT_FLOAT_EQ(bar->value(), static_cast<float>(TaskManager::GetDailyTasksCompletionStatus()));
    // Without this check, a bar and a task manager that both stayed at zero would pass the
    // comparison above.
    EXPECT_GT(bar->value(), 0.0f);

    // Not every daily task claimed: the gift stays, its refusal animation plays, nothing is paid.
    const int energy = DataManager::GetCurrentEnergy();
    Missions()->GetOneDayReward();
    EXPECT_EQ(DataManager::GetCurrentEnergy(), energy);
    EXPECT_FALSE(TaskManager::HasClaimedDailyReward());
    EXPECT_TRUE(Active(Missions(), S::GiftLogoName));
}

TEST_F(MissionsScreenTest, TheAllDailyGiftPaysOnceEveryDailyTaskIsClaimedAndThenHides) {
    SetEnergy(10);
    // Finishing alone is not enough for the gift: the rows also have to be claimed, which the loop
    // after OpenMissions does.
    for (TaskData* task : TaskManager::AllTaskData())
        if (task->taskType == TaskType::Daily) Finish(task->taskId);
    OpenMissions();
    for (const Handle<TaskItemGrid>& grid : Missions()->AllGrids())
        if (grid.Get()->ItemType() == TaskType::Daily) grid.Get()->CompleteTheMission();
    // Read after the claims, so that energy paid by a task could not be mistaken for part of the
    // gift.
    const int energy = DataManager::GetCurrentEnergy();
    Missions()->GetOneDayReward();
    EXPECT_EQ(DataManager::GetCurrentEnergy(), energy + TaskManager::AllDailyTaskBonusEnergy);
    EXPECT_TRUE(TaskManager::HasClaimedDailyReward());
    // The gift is still visible right after paying and goes only once GiftHideDelay has passed;
    // the extra 0.2 s keeps the check clear of the exact moment.
    EXPECT_TRUE(Active(Missions(), S::GiftLogoName));
    StepSeconds(S::GiftHideDelay + 0.2);
    EXPECT_FALSE(Active(Missions(), S::GiftLogoName));
    Missions()->GetOneDayReward();  // taken: nothing more
    EXPECT_EQ(DataManager::GetCurrentEnergy(), energy + TaskManager::AllDailyTaskBonusEnergy);
}

TEST_F(MissionsScreenTest, AClaimedAchievementShowsItsNextGoalInProgress) {
    // The trash achievement: tier 1 goal 16, tier 2 goal 50.
    TaskManager::UpdateTaskProgress(107, 20);
    // The progress of 20 passes the first goal of 16 but not the second of 50. Claiming swaps the
    // goal and keeps the count, so the same row goes from 20/16, claimable, to 20/50, in progress.
    OpenMissions();
    TaskItemGrid* row = Missions()->GridOf(107);
    EXPECT_EQ(RowText(row), "Throw away 16 boxes in total (20/16)");
    EXPECT_EQ(row->ShownState(), R::Claimable);
    EXPECT_TRUE(Missions()->TipsShown(S::AchievementPage));
    row->CompleteTheMission();
    EXPECT_EQ(RowText(row), "Throw away 50 boxes in total (20/50)");
    EXPECT_EQ(row->ShownState(), R::InProgress);
}

TEST_F(MissionsScreenTest, ThePageTogglesSwitchPagesAndClearTheirMark) {
    TaskManager::UpdateTaskProgress(107, 20);
    OpenMissions();
    // The true argument takes in inactive toggles too. The order matters: index 1 is the toggle
    // that opens the achievements page.
    std::vector<ui::Toggle*> toggles = Missions()->gameObject()->GetComponentsInChildren<ui::Toggle>(true);
    ASSERT_EQ(toggles.size(), 2u);
    ASSERT_TRUE(kit->Click(toggles[1]->gameObject()));
    EXPECT_EQ(Missions()->ShownPage(), S::AchievementPage);
    // Opening the page is what clears the mark; the finished task 107 has not been claimed.
    EXPECT_FALSE(Missions()->TipsShown(S::AchievementPage));
    EXPECT_TRUE(Active(Missions(), "Task_107"));
    EXPECT_FALSE(Active(Missions(), "Task_1"));
    ASSERT_TRUE(Press(Missions(), S::CloseButtonName));
    EXPECT_FALSE(Shown(E_UiId::AchiMission));
}

TEST_F(MissionsScreenTest, TheBoxRewardOfferGrowsWithEveryVideo) {
    // The offer is 500 times the screen's count, which starts at 1 and rises after a paid video,
    // so the three rounds pay 500, 1000 and 1500.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        UIManager::Instance()->ShowUI(E_UiId::BoxReward);
        Step();
        ASSERT_TRUE(Shown(E_UiId::BoxReward));
        EXPECT_EQ(TextOf(Box(), UI_BoxReward::CountTextName), "+" + std::to_string(500 * n));
        const float money = DataManager::GetCurrentMoney();
        ASSERT_TRUE(Press(Box(), UI_BoxReward::AdButtonName));
        EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), money + 500.0f * static_cast<float>(n));
        EXPECT_EQ(sdk->videoScenes.back(), UI_BoxReward::VideoScene);
        // A paid video closes the screen by itself, which is why each round shows it again.
        EXPECT_FALSE(Shown(E_UiId::BoxReward));
    }
    // A failed video pays nothing and the screen stays; closing it keeps the offer.
    sdk->videoSucceeds = false;
    UIManager::Instance()->ShowUI(E_UiId::BoxReward);
    Step();
    const float money = DataManager::GetCurrentMoney();
    ASSERT_TRUE(Press(Box(), UI_BoxReward::AdButtonName));
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), money);
    EXPECT_TRUE(Shown(E_UiId::BoxReward));
    ASSERT_TRUE(Press(Box(), UI_BoxReward::CloseButtonName));
    EXPECT_FALSE(Shown(E_UiId::BoxReward));
    // The three paid videos took the count from 1 to 4; the failed one and the closing left it
    // there, so the next offer would be 2000.
    EXPECT_EQ(Box()->GetCount(), 4);
}

}  // namespace
}  // namespace mm
