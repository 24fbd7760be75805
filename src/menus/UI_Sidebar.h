#pragma once
// The sidebar reward (Sidebar, kept on top), for channels with a sidebar entry: a player who started the game
// from the channel's sidebar may take a reward of 50 once. "SIDEBAR_STATE" moves 0 (none) -> 1 (may take
// it) -> 2 (taken) and never back.

#include "framework/BaseUI.h"
#include "host/Object.h"

namespace mm {

class GameObject;
namespace ui {
class Button;
}

class UI_Sidebar final : public BaseUI {
public:
    enum class SidebarState : int { None = 0, CanGet = 1, Finish = 2 };

    static constexpr const char* SaveKey = "SIDEBAR_STATE";
    static constexpr float RewardMoney = 50.0f;
    static constexpr const char* RewardSource = "sidebar";
    static constexpr const char* JumpFailedTip = "tips.跳转失败";

    // --- layout names ---
    static constexpr const char* GoToSidebarButtonName = "前往.btn";
    static constexpr const char* GetRewardButtonName = "领取.btn";
    static constexpr const char* CloseButtonName = "关闭.btn";
    // Shown once the reward has been taken.
    static constexpr const char* GetFinishName = "已领取";

    // The saved state; a stored value outside 0..2 counts as 0.
    static SidebarState State();

    // --- BaseUI ---
    void InitUiInfo() override;
    void UIInit() override;
    void ShowUI() override;
    void HideUI() override;

    // --- buttons ---
    void OnGoToSidebar();
    void OnGetReward();

    // Reads the state (a start from the sidebar moves 0 to 1) and shows the buttons that belong to it.
    void Refresh();

private:
    Handle<ui::Button> b_GoToSidebar;
    Handle<ui::Button> b_GetReward;
    Handle<ui::Button> b_Close;
    Handle<GameObject> obj_GetFinish;
};

}  // namespace mm
