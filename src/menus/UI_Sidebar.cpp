/*
 * Shows the sidebar reward screen and pays the reward out. The progress is kept only in the save
 * under SaveKey, with no copy in a field, so State reads it afresh each time. Refresh turns that
 * state into the visible widgets and runs on each show and after each press of the reward button.
 * ShowUI holds the player still and HideUI lets it move again.
 */
#include "menus/UI_Sidebar.h"

#include <string>

#include "data/DataManager.h"
#include "data/GameDefine.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/ui/Button.h"
#include "platform/TavroSdk.h"
#include "shopfloor/PBehaviour.h"

namespace mm {
namespace {

void LetPlayerMove(bool value) {
    if (PBehaviour* player = GameDefine::p_Control.Get()) player->CanMove(value);
}

void SetShown(ui::Button* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

UI_Sidebar::SidebarState UI_Sidebar::State() {
    const int value = GameTool::GetInt(SaveKey, 0);
    // The number is checked before the cast, so that callers meet only the three named states. A
    // stored 5 is logged and read as None, while a missing key gives 0 and logs nothing.
    if (value < static_cast<int>(SidebarState::None) || value > static_cast<int>(SidebarState::Finish)) {
        GameTool::LogError("侧边栏：存档状态无效：" + std::to_string(value));
        return SidebarState::None;
    }
    return static_cast<SidebarState>(value);
}

// --- BaseUI ---

void UI_Sidebar::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::Sidebar;
    uiType->showMode = E_ShowUIMode::不处理;
    uiType->uiRootType = E_UIRootType::置顶;
}

void UI_Sidebar::UIInit() {
    GameObject* root = gameObject();
    // The listeners hold a handle and test it on each press, so that they do not rely on a bare
    // pointer to the screen.
    const Handle<UI_Sidebar> self(this);
    b_GoToSidebar.Reset(GameTool::TryFindTheChildComponent<ui::Button>(root, GoToSidebarButtonName));
    b_GetReward.Reset(GameTool::TryFindTheChildComponent<ui::Button>(root, GetRewardButtonName));
    b_Close.Reset(GameTool::TryFindTheChildComponent<ui::Button>(root, CloseButtonName));
    if (Transform* finish = GameTool::FindTheChild(root, GetFinishName))
        obj_GetFinish.Reset(finish->gameObject());
    if (ui::Button* b = b_GoToSidebar.Get())
        b->onClick.AddListener([self] {
            if (UI_Sidebar* s = self.Get()) s->OnGoToSidebar();
        });
    if (ui::Button* b = b_GetReward.Get())
        b->onClick.AddListener([self] {
            if (UI_Sidebar* s = self.Get()) s->OnGetReward();
        });
    if (ui::Button* b = b_Close.Get())
        b->onClick.AddListener([self] {
            if (UI_Sidebar* s = self.Get()) s->HideThis();
        });
    BaseUI::UIInit();
}

void UI_Sidebar::ShowUI() {
    BaseUI::ShowUI();
    LetPlayerMove(false);
    Refresh();
}

void UI_Sidebar::HideUI() {
    BaseUI::HideUI();
    LetPlayerMove(true);
}

// --- buttons ---

void UI_Sidebar::Refresh() {
    SidebarState state = State();
    // Only None can move up here. A player in Finish who starts from the sidebar again stays in
    // Finish and is offered nothing.
    if (state == SidebarState::None && TavroSdk::Instance().IsEnterFromSidebar()) {
        state = SidebarState::CanGet;
        // Saved at once, so that the reward is still on offer after a later start from elsewhere.
        GameTool::SetInt(SaveKey, static_cast<int>(state));
    }
    SetShown(b_GetReward.Get(), state == SidebarState::CanGet);
    SetShown(b_GoToSidebar.Get(), state == SidebarState::None);
    if (GameObject* finish = obj_GetFinish.Get()) finish->SetActive(state == SidebarState::Finish);
}

void UI_Sidebar::OnGoToSidebar() {
    TavroSdk& sdk = TavroSdk::Instance();
    if (!sdk.IsSupportSidebar()) return;
    GameTool::Log("前往侧边栏");
    // The reply may come when the screen is already gone, so success tests the handle first.
    // Failure needs no screen: it sends a tip and leaves the screen open.
    const Handle<UI_Sidebar> self(this);
    sdk.NavigateToSidebar(
        [self] {
            GameTool::Log("侧边栏跳转成功");
            if (UI_Sidebar* s = self.Get()) s->HideThis();
        },
        [](const std::string& message) {
            GameTool::Log("侧边栏跳转失败:" + message);
            EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(JumpFailedTip));
        });
}

void UI_Sidebar::OnGetReward() {
    // The reward is taken once: a second press (or a state that moved on) grants nothing.
    if (State() != SidebarState::CanGet) {
        Refresh();
        return;
    }
    DataManager::AddMoney(RewardMoney, RewardSource, "");
    // Must be saved before Refresh, which reads the state back and would otherwise show the reward
    // button again.
    GameTool::SetInt(SaveKey, static_cast<int>(SidebarState::Finish));
    Refresh();
}

}  // namespace mm
