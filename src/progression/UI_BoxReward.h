#pragma once
// The box reward screen (BoxReward, kept on top, leaves other screens alone): money for a rewarded video,
// 500 × n where n counts the videos watched since the game started (500, 1000, 1500 ...). The count lives
// in memory only. The player cannot move while it is shown.

#include "framework/BaseUI.h"
#include "host/Object.h"

namespace mm {

namespace ui {
class Button;
class Text;
}  // namespace ui

class UI_BoxReward final : public BaseUI {
public:
    static constexpr const char* CountTextName = "t_Count";
    static constexpr const char* AdButtonName = "b_Ad";
    static constexpr const char* CloseButtonName = "b_Close";
    static constexpr const char* VideoScene = "box_reward";
    static constexpr int StartMoneyCount = 500;

    // --- BaseUI ---
    void InitUiInfo() override;
    void UIInit() override;
    void ShowUI() override;
    void HideUI() override;

    // --- actions ---
    // Asks for the video; when it was watched pays the offer, counts the video and hides the screen.
    void OnAd();

    // --- state ---
    int AddMoneyReward() const { return addMoneyReward; }
    int GetCount() const { return getCount; }

private:
    void OnVideoWatched();

    Handle<ui::Text> t_Count;
    int addMoneyReward = 0;
    int startMoneyCount = StartMoneyCount;
    int getCount = 1;
};

}  // namespace mm
