/*
 * Presents the tasks as rows on two toggled pages, beside a daily progress bar, an all-daily gift
 * and a countdown. UIInit looks up the widgets, builds the rows through MissionInfoInit and sets
 * initSuccess, which gates the countdown and the bar refresh in ShowUI. From then on ShowUI
 * rereads the rows, a claimed daily reward moves the bar through a subscription, and a
 * HasTaskComplete message lights the mark on a page's toggle. The rowBuilder has to be set before
 * UIInit runs, or the set-up fails.
 */
#include "progression/UI_AchiMission.h"

#include <string>

#include "data/GameDefine.h"
#include "data/TimeMangaer.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/anim/Animation.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "progression/TaskItemGrid.h"
#include "progression/TaskManager.h"
#include "shopfloor/PBehaviour.h"

namespace mm {
namespace {
// Name under which GetOneDayReward schedules the delayed hiding of the gift.
constexpr const char* GiftHideName = "HideGift";
}  // namespace

// --- BaseUI ---

void UI_AchiMission::InitUiInfo() {
    // The base goes first so that the values set below are the ones that stay.
    BaseUI::InitUiInfo();
    uiId = E_UiId::AchiMission;
    uiType->showMode = E_ShowUIMode::不处理;
    uiType->uiRootType = E_UIRootType::置顶;
    needReport = true;
}

void UI_AchiMission::UIInit() {
    GameObject* root = gameObject();
    // Every page toggle switches the page; the first starts on.
    std::vector<ui::Toggle*> toggles;
    for (ui::Toggle* toggle : root->GetComponentsInChildren<ui::Toggle>(true))
        toggles.push_back(toggle);
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        ui::Toggle* toggle = toggles[i];
        pageToggles.emplace_back(toggle);
        Transform* tips = GameTool::TryFindTheChildComponent<Transform>(toggle->gameObject(), TipsName);
        // A toggle without a mark still adds an empty entry, which keeps this list index for index
        // with pageToggles.
        pageToggleTipsRootObj.emplace_back(tips ? tips->gameObject() : nullptr);
        // The listener holds handles and resolves them on each call, so a change that arrives
        // after the screen is gone does nothing.
        const Handle<UI_AchiMission> self(this);
        const Handle<ui::Toggle> handle(toggle);
        toggle->onValueChanged.AddListener([self, handle](bool on) {
            UI_AchiMission* screen = self.Get();
            if (screen && on) screen->OnPagesTogSwitch(handle.Get());
        });
        // Set silently because the page lists are still empty here; the first page is opened by
        // the direct OnPagesTogSwitch call at the end of the set-up.
        toggle->SetIsOnWithoutNotify(i == 0);
    }

    t_TimeCount.Reset(GameTool::TryFindTheChildComponent<ui::Text>(root, TimeCountName));
    s_DailyTaskPorcess.Reset(GameTool::TryFindTheChildComponent<ui::Slider>(root, DailyProcessName));
    t_OnDayRewareCount.Reset(GameTool::TryFindTheChildComponent<ui::Text>(root, DayRewardCountName));
    t_TaskPorcessCount.Reset(GameTool::TryFindTheChildComponent<ui::Text>(root, TaskProcessCountName));
    img_GiftLogo.Reset(GameTool::TryFindTheChildComponent<ui::Image>(root, GiftLogoName));
    // The order of the names fixes the page numbers: DailyPage is 0 and AchievementPage is 1. A
    // page that is not found still takes its slot, so the other keeps its number.
    for (const char* name : {DailyPageName, AchievementPageName}) {
        Transform* page = GameTool::TryFindTheChildComponent<Transform>(root, name);
        pagesdRootObj.emplace_back(page ? page->gameObject() : nullptr);
        Transform* content =
            page ? GameTool::TryFindTheChildComponent<Transform>(page->gameObject(), ItemContentName)
                 : nullptr;
        pagesdContainRootObj.emplace_back(content);
    }
    // These widgets are required, and so is a row container on both pages, since MissionInfoInit
    // uses the containers without checking them. The day reward label may be absent.
    bool found = t_TimeCount.Get() && s_DailyTaskPorcess.Get() && t_TaskPorcessCount.Get() &&
                 img_GiftLogo.Get() && pageToggles.size() >= 2;
    for (const Handle<Transform>& content : pagesdContainRootObj)
        found = found && content.Get();

    // The short circuit matters: rows are built only once both containers are known to exist.
    const bool built = found && MissionInfoInit();
    if (found && built) {
        GameObject* gift = img_GiftLogo.Get()->gameObject();
        giftAnimation.Reset(gift->GetComponent<Animation>());
        if (auto* button = gift->GetComponent<ui::Button>()) {
            const Handle<UI_AchiMission> self(this);
            button->onClick.AddListener([self] {
                if (UI_AchiMission* screen = self.Get()) screen->GetOneDayReward();
            });
        }
        // With the full completion as the upper end, RefreshDailyProcess can hand the task
        // manager's value to the bar unscaled.
        s_DailyTaskPorcess.Get()->SetRange(0.0f, static_cast<float>(TaskManager::FullCompletion));
        initSuccess = true;
        RefreshDailyProcess();
        if (auto* close = GameTool::TryFindTheChildComponent<ui::Button>(root, CloseButtonName)) {
            const Handle<UI_AchiMission> self(this);
            close->onClick.AddListener([self] {
                if (UI_AchiMission* screen = self.Get()) screen->HideThis();
            });
        }
        if (!pageToggles.empty()) OnPagesTogSwitch(pageToggles.front().Get());
    } else {
        GameTool::LogError("任务成就界面：我去！组件都没找到？");
    }
    BaseUI::UIInit();
}

// Returns false only when no builder is set, which fails the whole set-up. A single task whose row
// cannot be built or filled is skipped and the others go on.
bool UI_AchiMission::MissionInfoInit() {
    if (!rowBuilder) {
        GameTool::LogError("任务信息初始化失败: no row layout");
        return false;
    }
    for (TaskData* task : TaskManager::AllTaskData()) {
        // Whatever is not a daily task lands on the achievement page.
        const int page = task->taskType == TaskType::Daily ? DailyPage : AchievementPage;
        Transform* container = pagesdContainRootObj[page].Get();
        GameObject* row = rowBuilder(container->gameObject());
        if (!row) continue;
        // The id makes the row easy to find in the object tree, for example "Task_12" for task 12.
        row->SetName("Task_" + std::to_string(task->taskId));
        auto* grid = row->AddComponent<TaskItemGrid>();
        if (!grid->InitItem(task)) continue;
        allGrids.emplace_back(grid);
    }
    return true;
}

void UI_AchiMission::AddMessageListener() {
    EventDispatcher::AddListener(E_MessageType::HasTaskComplete, this, &UI_AchiMission::SetTaskBtnTipsShow);
    const Handle<UI_AchiMission> self(this);
    // The id returned by Subscribe is kept because RemoveMessageListener needs it to end this
    // subscription.
    dailyClaimSubscription = TaskManager::DailyTaskRewardClaimed.Subscribe([self] {
        if (UI_AchiMission* screen = self.Get()) screen->RefreshDailyProcess();
    });
}

void UI_AchiMission::RemoveMessageListener() {
    EventDispatcher::RemoveListener(E_MessageType::HasTaskComplete, this,
                                    &UI_AchiMission::SetTaskBtnTipsShow);
    // Zero stands for no subscription; resetting to it afterwards makes a repeated call harmless.
    if (dailyClaimSubscription != 0) TaskManager::DailyTaskRewardClaimed.Unsubscribe(dailyClaimSubscription);
    dailyClaimSubscription = 0;
}

void UI_AchiMission::ShowUI() {
    BaseUI::ShowUI();
    if (PBehaviour* player = GameDefine::p_Control.Get()) player->CanMove(false);
    for (const Handle<TaskItemGrid>& grid : allGrids)
        if (TaskItemGrid* row = grid.Get()) row->RefreshWithTaskInfo();
    // The gift follows the claim state at every opening. GetOneDayReward only ever switches it
    // off, so this is where it comes back once the reward is claimable again.
    if (ui::Image* gift = img_GiftLogo.Get())
        gift->gameObject()->SetActive(!TaskManager::HasClaimedDailyReward());
    if (initSuccess) RefreshDailyProcess();
}

void UI_AchiMission::HideUI() {
    BaseUI::HideUI();
    if (PBehaviour* player = GameDefine::p_Control.Get()) player->CanMove(true);
}

void UI_AchiMission::Update() {
    // The countdown text is rewritten on each update, but only after a complete set-up.
    if (!initSuccess) return;
    if (ui::Text* count = t_TimeCount.Get()) count->SetText(TimeMangaer::GetTimeUntilLocalFourAM());
}

void UI_AchiMission::OnDestroy() {
    // Stops a bar animation that is still running before the base tears the screen down.
    barTween.Kill();
    BaseUI::OnDestroy();
}

// --- daily progress and the gift ---

void UI_AchiMission::RefreshDailyProcess() {
    ui::Slider* bar = s_DailyTaskPorcess.Get();
    if (!bar) return;
    // A running animation is brought to its end first, so two tweens never write to the bar at
    // once. The bar jumps to the older target and then takes BarSeconds (1 second) to reach the
    // new one.
    barTween.Complete();
    // The tween reads and writes through a handle, as the slider may be destroyed before the
    // animation ends.
    const Handle<ui::Slider> handle(bar);
    barTween = Tween::To([handle] { return handle.Get() ? handle.Get()->value() : 0.0f; },
                         [handle](float v) {
                             if (ui::Slider* s = handle.Get()) s->SetValue(v);
                         },
                         static_cast<float>(TaskManager::GetDailyTasksCompletionStatus()), BarSeconds)
                   .SetEase(Ease::InOutQuad)
                   .SetTarget(bar);
    if (ui::Text* label = t_TaskPorcessCount.Get())
        label->SetText(TaskManager::GetDailyTasksCompletionStatusAsString());
}

// Does nothing once the reward is claimed. Otherwise the task manager decides: on success the gift
// plays its clip and disappears after GiftHideDelay (2 seconds), on refusal it plays the other
// clip and stays.
void UI_AchiMission::GetOneDayReward() {
    if (TaskManager::HasClaimedDailyReward()) return;
    if (TaskManager::ClaimAllDayilyTaskReward()) {
        PlayGift(GiftGetClip);
        const Handle<ui::Image> gift(img_GiftLogo.Get());
        Invoke(GiftHideName, GiftHideDelay, [gift] {
            if (ui::Image* image = gift.Get()) image->gameObject()->SetActive(false);
        });
    } else {
        PlayGift(GiftCantGetClip);
    }
}

void UI_AchiMission::PlayGift(const char* clip) {
    Animation* animation = giftAnimation.Get();
    // A clip in progress is left to finish, so repeated presses do not restart it.
    if (!animation || animation->IsPlaying()) return;
    animation->Play(clip);
}

// --- pages ---

void UI_AchiMission::OnPagesTogSwitch(ui::Toggle* toggle) {
    if (!toggle) return;
    // All pages go off before one goes on, so at most one is shown. With an index outside the page
    // list none is, and ShownPage answers -1.
    for (const Handle<GameObject>& page : pagesdRootObj)
        if (GameObject* p = page.Get()) p->SetActive(false);
    // The page is chosen by the toggle's place among its siblings, not by its place in
    // pageToggles, so the layout must keep the daily toggle first and the achievement toggle
    // second.
    const int index = toggle->transform()->GetSiblingIndex();
    if (index >= 0 && index < static_cast<int>(pagesdRootObj.size()))
        if (GameObject* page = pagesdRootObj[index].Get()) page->SetActive(true);
    // The mark is taken by position here, as the toggle's second child, while UIInit finds it by
    // name; a layout change has to satisfy both.
    if (toggle->transform()->ChildCount() > 1)
        toggle->transform()->GetChild(1)->gameObject()->SetActive(false);
}

int UI_AchiMission::ShownPage() const {
    for (std::size_t i = 0; i < pagesdRootObj.size(); ++i)
        if (const GameObject* page = pagesdRootObj[i].Get(); page && page->activeSelf())
            return static_cast<int>(i);
    return -1;
}

// Runs on the HasTaskComplete message. The mark it lights stays on until OnPagesTogSwitch runs for
// that toggle.
void UI_AchiMission::SetTaskBtnTipsShow(TaskType type) {
    const std::size_t index = type == TaskType::Daily ? 0 : 1;
    if (index < pageToggleTipsRootObj.size())
        if (GameObject* tips = pageToggleTipsRootObj[index].Get()) tips->SetActive(true);
}

bool UI_AchiMission::TipsShown(int page) const {
    // The range check also covers the -1 that ShownPage can return.
    if (page < 0 || page >= static_cast<int>(pageToggleTipsRootObj.size())) return false;
    const GameObject* tips = pageToggleTipsRootObj[page].Get();
    return tips && tips->activeSelf();
}

// Linear search over the built rows; a task whose row was skipped in MissionInfoInit gives null.
TaskItemGrid* UI_AchiMission::GridOf(int taskId) const {
    for (const Handle<TaskItemGrid>& grid : allGrids)
        if (TaskItemGrid* row = grid.Get(); row && row->TaskId() == taskId) return row;
    return nullptr;
}

}  // namespace mm
