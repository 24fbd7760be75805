/*
 * Shows one task as a row and lets the player claim its reward. InitItem must succeed first: it
 * finds the row's parts, binds the claim button and subscribes to the task manager's status event.
 * A status event for its id, or a click on the button, then leads to RefreshWithTaskInfo, which
 * looks the task up again and redraws. The row holds the id and no task pointer, so a reload of
 * the tasks leaves nothing stale in it.
 */
#include "progression/TaskItemGrid.h"

#include <string>

#include "framework/GameTool.h"
#include "framework/LocalizeString.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "progression/TaskManager.h"

namespace mm {

bool TaskItemGrid::InitItem(TaskData* task) {
    if (task) taskId = task->taskId;
    auto* missionText = GameTool::TryFindTheChildComponent<ui::Text>(gameObject(), MissionTextName);
    Transform* san = GameTool::TryFindTheChildComponent<Transform>(gameObject(), SanLogoName);
    Transform* cash = GameTool::TryFindTheChildComponent<Transform>(gameObject(), CashLogoName);
    auto* count = GameTool::TryFindTheChildComponent<ui::Text>(gameObject(), RewardCountName);
    auto* get = GameTool::TryFindTheChildComponent<ui::Button>(gameObject(), GetButtonName);
    Transform* states = GameTool::TryFindTheChildComponent<Transform>(gameObject(), ButtonsName);
    // Checked before anything is bound, so a failed row leaves no listener or subscription behind.
    if (!task || !missionText || !san || !cash || !count || !get || !states) {
        GameTool::LogError("TaskItemGrid 初始化失败！");
        GameObject::Destroy(this);
        return false;
    }
    auto* label = missionText->gameObject()->GetComponent<LocalizeString>();
    if (!label) label = missionText->gameObject()->AddComponent<LocalizeString>();
    ls_missionTxt.Reset(label);
    sanLogoObj.Reset(san->gameObject());
    cashLogoObj.Reset(cash->gameObject());
    rewardsCountTxt.Reset(count);
    getBtn.Reset(get);
    btns.Reset(states);
    const Handle<TaskItemGrid> self(this);
    get->onClick.AddListener([self] {
        if (TaskItemGrid* row = self.Get()) row->CompleteTheMission();
    });
    label->SetEntry(ItemNameTable, task->description);
    label->SetArguments({0, 0});
    // The event carries the id of whichever task changed, so each row picks out its own; OnDestroy
    // needs the returned number to unsubscribe.
    statusSubscription = TaskManager::TaskStatusChanged.Subscribe([self](int id) {
        TaskItemGrid* row = self.Get();
        if (row && id == row->taskId) row->RefreshWithTaskInfo();
    });
    initSuccess = true;
    return true;
}

TaskData* TaskItemGrid::Task() const {
    // Before loading, GetTaskById would log an error for the unknown id, so it is not asked.
    return TaskManager::IsLoaded() ? TaskManager::GetTaskById(taskId) : nullptr;
}

TaskType TaskItemGrid::ItemType() const {
    const TaskData* task = Task();
    return task ? task->taskType : TaskType::Daily;
}

void TaskItemGrid::RefreshWithTaskInfo() {
    if (!initSuccess) {
        GameTool::LogError("无法刷新任务项，因为初始化未成功！");
        return;
    }
    const TaskData* task = Task();
    if (!task) return;
    if (LocalizeString* label = ls_missionTxt.Get())
        label->SetArguments({task->currentCount, task->requiredCount});
    // Only the first reward is shown in the row; a claim pays the whole list.
    const Reward* first = task->rewards.empty() ? nullptr : &task->rewards.front();
    if (ui::Text* count = rewardsCountTxt.Get()) count->SetText(first ? std::to_string(first->amount) : "");
    if (GameObject* san = sanLogoObj.Get()) san->SetActive(first && first->type == RewardType::San);
    if (GameObject* cash = cashLogoObj.Get()) cash->SetActive(first && first->type == RewardType::Cash);

    int state = InProgress;
    // Claimed is tested first, since a claimed daily task still has its count at the goal: 1/1
    // would otherwise show as claimable.
    if (task->isRewardClaimed)
        state = Claimed;
    else if (task->currentCount >= task->requiredCount)
        state = Claimable;
    Transform* states = btns.Get();
    if (!states) return;
    if (state >= states->ChildCount()) {
        GameTool::LogWarning("无效的任务状态: " + std::to_string(state));
        return;
    }
    // The child at index i is the look for state i, so the children's order in the layout matters.
    for (int i = 0; i < states->ChildCount(); ++i)
        states->GetChild(i)->gameObject()->SetActive(i == state);
    shownState = state;
}

void TaskItemGrid::CompleteTheMission() {
    const TaskData* task = Task();
    if (!task) return;
    GameTool::Log(std::to_string(task->currentCount) + "/" + std::to_string(task->requiredCount));
    TaskManager::ClaimTaskReward(taskId);
    if (const TaskData* after = Task())
        GameTool::Log(std::to_string(after->currentCount) + "/" + std::to_string(after->requiredCount));
    // Claiming does not itself raise TaskStatusChanged for this task, so the row is redrawn here.
    RefreshWithTaskInfo();
}

void TaskItemGrid::OnDestroy() {
    // Subscription ids start at 1, so 0 stands for none.
    if (statusSubscription != 0) TaskManager::TaskStatusChanged.Unsubscribe(statusSubscription);
    statusSubscription = 0;
}

}  // namespace mm
