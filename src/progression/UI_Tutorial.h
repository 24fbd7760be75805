#pragma once
// The tutorial screen (Tutorial, kept on top, leaves the other screens alone). Its children are the step
// menus (NormalTutorialMenu); each show picks the menu of the current step and, every 0.3 s, decides
// whether that menu's tip strip should be in view: not while the player settles a payment, not before
// the day's opening after the counter step, not while the clock is paused for a menu that asks so, not
// after the day's end late in the tutorial.

#include "framework/BaseUI.h"
#include "host/Object.h"

namespace mm {

class NormalTutorialMenu;

class UI_Tutorial final : public BaseUI {
public:
    static constexpr float TipsCheckInterval = 0.3f;

    // --- BaseUI ---
    void InitUiInfo() override;
    void InitUiOnAwake() override;
    void ShowUI() override;
    void HideUI() override;

    // --- the step menu ---
    NormalTutorialMenu* OnShowMenu() const { return onShowMenu.Get(); }
    // One tips check (run every TipsCheckInterval while shown).
    void JudgeShowTips();
    // Whether the tips of a menu must be out of view now.
    static bool TipsMustLeave(const NormalTutorialMenu& menu);

private:
    Routine TipsCheck();

    Handle<NormalTutorialMenu> onShowMenu;
    RoutineHandle tipsCheck;
};

}  // namespace mm
