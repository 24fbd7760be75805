#pragma once
// One row of the missions screen: a task's text with its count and goal, its first reward (icon and
// amount) and one of three button states (0 in progress, 1 claimable with the claim button, 2 claimed).

#include "host/Component.h"
#include "host/Object.h"
#include "progression/TaskType.h"

namespace mm {

class GameObject;
class LocalizeString;
class TaskData;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui

class TaskItemGrid final : public Component {
public:
    // --- layout names ---
    static constexpr const char* MissionTextName = "mission.text";
    static constexpr const char* SanLogoName = "rewarelogo.san";
    static constexpr const char* CashLogoName = "rewarelogo.cash";
    static constexpr const char* RewardCountName = "rewareCount.txt";
    static constexpr const char* GetButtonName = "can_Get";
    static constexpr const char* ButtonsName = "getBtns";

    // --- button states ---
    static constexpr int InProgress = 0;
    static constexpr int Claimable = 1;
    static constexpr int Claimed = 2;

    // Finds the row's parts and binds the claim; false (logged, the component removed) when one is missing.
    bool InitItem(TaskData* task);
    // Shows the task's count, goal, reward and button state.
    void RefreshWithTaskInfo();
    // The claim button: claims the reward and refreshes the row.
    void CompleteTheMission();

    // --- properties ---
    TaskType ItemType() const;
    int TaskId() const { return taskId; }
    bool InitSuccess() const { return initSuccess; }
    // The button state shown (-1 before the first refresh).
    int ShownState() const { return shownState; }

    void OnDestroy() override;

private:
    TaskData* Task() const;

    int taskId = -1;
    Handle<LocalizeString> ls_missionTxt;
    Handle<GameObject> sanLogoObj;
    Handle<GameObject> cashLogoObj;
    Handle<ui::Text> rewardsCountTxt;
    Handle<ui::Button> getBtn;
    Handle<Transform> btns;
    bool initSuccess = false;
    int shownState = -1;
    int statusSubscription = 0;
};

}  // namespace mm
