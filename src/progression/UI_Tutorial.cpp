/*
 * Ties the tutorial step to one menu among this screen's children. ShowUI switches the children
 * off and remembers the menu that belongs to the step at that moment; a step change while the
 * screen is up takes effect at the next ShowUI. A routine then calls JudgeShowTips before each
 * wait, which asks TipsMustLeave and shows or hides the tips to match. HideUI stops that routine.
 */
#include "progression/UI_Tutorial.h"

#include "data/GameDefine.h"
#include "data/TimeMangaer.h"
#include "host/GameObject.h"
#include "progression/NormalTutorialMenu.h"
#include "progression/TutorialManager.h"
#include "shopfloor/E_PlayerState.h"
#include "shopfloor/PBehaviour.h"

namespace mm {
namespace {

// Without a TutorialManager the step counts as 0.
int CurrentStep() {
    const TutorialManager* tutorial = TutorialManager::Instance();
    return tutorial ? static_cast<int>(tutorial->TutorialStep()) : 0;
}

}  // namespace

void UI_Tutorial::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::Tutorial;
    uiType->showMode = E_ShowUIMode::不处理;
    uiType->uiRootType = E_UIRootType::置顶;
}

void UI_Tutorial::InitUiOnAwake() {
    BaseUI::InitUiOnAwake();
}

void UI_Tutorial::ShowUI() {
    BaseUI::ShowUI();
    const int step = CurrentStep();
    // Cleared first, so a step that has no menu leaves the handle empty and JudgeShowTips returns
    // early.
    onShowMenu.Reset(nullptr);
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* child = gameObject()->child(i);
        child->SetActive(false);
        NormalTutorialMenu* menu = child->GetComponent<NormalTutorialMenu>();
        // The first matching child wins; later matches stay switched off.
        if (!onShowMenu.Get() && menu && static_cast<int>(menu->ShowInTutorialState()) == step)
            onShowMenu.Reset(menu);
    }
    // A second show without a hide between would otherwise leave two loops running.
    if (tipsCheck.IsRunning()) StopRoutine(tipsCheck);
    tipsCheck = StartRoutine(TipsCheck());
}

void UI_Tutorial::HideUI() {
    if (tipsCheck.IsRunning()) StopRoutine(tipsCheck);
    tipsCheck = RoutineHandle();
    BaseUI::HideUI();
}

Routine UI_Tutorial::TipsCheck() {
    while (true) {
        JudgeShowTips();
        co_await WaitSeconds{TipsCheckInterval};
    }
}

bool UI_Tutorial::TipsMustLeave(const NormalTutorialMenu& menu) {
    const PBehaviour* player = GameDefine::p_Control.Get();
    if (player && player->CurrentState() == E_PlayerState::结算) return true;
    const int step = CurrentStep();
    const TimeMangaer* clock = TimeMangaer::Instance();
    if (!clock) return false;
    const bool started = clock->IsDaylight();
    const bool ended = clock->IsNight();
    // Neither daylight nor night means the day has not been opened yet.
    if (step > static_cast<int>(E_TutorialState::引导开店) && !started && !ended) return true;
    if (menu.NeedHideOnShopMenu() && clock->IsPause()) return true;
    if (ended && step > static_cast<int>(E_TutorialState::商品派送)) return true;
    return false;
}

void UI_Tutorial::JudgeShowTips() {
    NormalTutorialMenu* menu = onShowMenu.Get();
    if (!menu) return;
    const bool leave = TipsMustLeave(*menu);
    // A menu without a tip strip that was sent away stays away while the reason holds.
    const bool sentAway = menu->OnHide && !menu->theTipsRoot.Get();
    // Skipped just when the tips must leave and the menu was already sent away; otherwise
    // FirstStart runs at each check.
    if (!leave || !sentAway) {
        menu->gameObject()->SetActive(true);
        menu->FirstStart();
    }
    if (leave)
        menu->HideTheTips();
    else
        menu->ShowTheTips();
}

}  // namespace mm
