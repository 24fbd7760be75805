#pragma once
// The missions screen (AchiMission, kept on top, leaves other screens alone, reported to analytics): the
// tasks on two pages, daily tasks (page 0) and achievements (page 1), one TaskItemGrid per task in the
// task manager's order; the day's progress bar with the all-daily gift and a countdown to the next task
// day at 04:00. The player cannot move while it is shown.
//
// The layout (src/content) sets rowBuilder, which adds one row's widgets under a page's "ItemContent" (the
// host has no object copy, so a row's layout comes from its builder instead of a template child).

#include <functional>
#include <vector>

#include "framework/BaseUI.h"
#include "host/Object.h"
#include "host/tween/Tween.h"
#include "progression/TaskType.h"

namespace mm {

class Animation;
class GameObject;
class TaskItemGrid;
class Transform;
namespace ui {
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace ui

class UI_AchiMission final : public BaseUI {
public:
    // --- layout names ---
    static constexpr const char* TimeCountName = "TimeCount";
    static constexpr const char* DailyProcessName = "DailyTaskProcess";
    static constexpr const char* DayRewardCountName = "ondaycangetsan.txt";
    static constexpr const char* TaskProcessCountName = "LABEL";
    static constexpr const char* GiftLogoName = "Logo-R";
    static constexpr const char* DailyPageName = "missionPage";
    static constexpr const char* AchievementPageName = "achievementPage";
    static constexpr const char* ItemContentName = "ItemContent";
    static constexpr const char* TipsName = "Tips";
    static constexpr const char* CloseButtonName = "close.btn";

    // --- the gift's animations ---
    static constexpr const char* GiftGetClip = "DailyTaskGift_Get";
    static constexpr const char* GiftCantGetClip = "DailyTaskGift_Can'tGet";
    static constexpr float GiftHideDelay = 2.0f;
    static constexpr float BarSeconds = 1.0f;

    static constexpr int DailyPage = 0;
    static constexpr int AchievementPage = 1;

    using RowBuilder = std::function<GameObject*(GameObject* container)>;
    // Builds one task row under a page's row container; set by the layout.
    RowBuilder rowBuilder;

    // --- BaseUI ---
    void InitUiInfo() override;
    void UIInit() override;
    void ShowUI() override;
    void HideUI() override;
    void AddMessageListener() override;
    void RemoveMessageListener() override;
    void Update() override;
    void OnDestroy() override;

    // --- actions ---
    // The all-daily gift's button.
    void GetOneDayReward();
    // Shows the page of the toggle's position among its siblings and hides the toggle's reminder mark.
    void OnPagesTogSwitch(ui::Toggle* toggle);
    // Animates the bar to the day's completion and shows claimed / all.
    void RefreshDailyProcess();

    // --- state ---
    const std::vector<Handle<TaskItemGrid>>& AllGrids() const { return allGrids; }
    TaskItemGrid* GridOf(int taskId) const;
    bool InitSucceeded() const { return initSuccess; }
    // The page shown (-1 before set-up).
    int ShownPage() const;
    // The reminder mark of the page's toggle is shown.
    bool TipsShown(int page) const;

private:
    bool MissionInfoInit();
    void SetTaskBtnTipsShow(TaskType type);
    void PlayGift(const char* clip);

    std::vector<Handle<TaskItemGrid>> allGrids;
    Handle<ui::Text> t_TimeCount;
    Handle<ui::Slider> s_DailyTaskPorcess;
    Handle<ui::Text> t_OnDayRewareCount;
    Handle<ui::Text> t_TaskPorcessCount;
    Handle<ui::Image> img_GiftLogo;
    Handle<Animation> giftAnimation;
    std::vector<Handle<GameObject>> pagesdRootObj;
    std::vector<Handle<Transform>> pagesdContainRootObj;
    std::vector<Handle<GameObject>> pageToggleTipsRootObj;
    std::vector<Handle<ui::Toggle>> pageToggles;
    Tween barTween;
    bool initSuccess = false;
    int dailyClaimSubscription = 0;
};

}  // namespace mm
