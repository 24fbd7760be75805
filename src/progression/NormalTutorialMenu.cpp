/*
 * Drives one tutorial step's overlay through its opening animation, its close button and a sliding
 * tip strip. FirstStart starts the tweens once and binds the button, whose click hides the panel,
 * frees the player's movement and passes the next step to TutorialManager. The strip's two slides
 * share OnHide, which lets a slide start only from the opposite state.
 */
#include "progression/NormalTutorialMenu.h"

#include "data/GameDefine.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/tween/Tween.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "progression/TutorialManager.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/PMoveAndView.h"

namespace mm {

void NormalTutorialMenu::FirstStart() {
    if (firstStarted) return;
    firstStarted = true;
    if (ui::Image* image = bg.Get()) {
        image->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        Tween::Fade(image, BgAlpha, aniTime * 0.8f).SetEase(Ease::OutQuart).SetTarget(image);
    }
    if (ui::Image* image = flickerImage.Get()) {
        image->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        Tween::Fade(image, 1.0f, aniTime * 0.5f)
            .SetEase(Ease::OutQuart)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(image);
    }
    if (ui::RectTransform* panel = menuRoot.Get()) {
        Transform* t = panel->transform();
        t->SetLocalScale(glm::vec3(0.0f));
        Tween::Scale(t, 1.0f, aniTime).SetEase(Ease::OutQuart).SetTarget(panel);
    } else {
        OnHide = false;
    }
    if (needBanPlayerMoveOnMenuShow) StartRoutine(BanPlayerMoveWhenReady());
    if (ui::Button* button = backBtn.Get()) {
        // The button keeps a handle instead of this, so a click after the menu is gone finds null
        // and does nothing.
        const Handle<NormalTutorialMenu> self(this);
        button->onClick.AddListener([self] {
            if (NormalTutorialMenu* menu = self.Get()) menu->OnBtnCloseTheMenu();
        });
    }
}

Routine NormalTutorialMenu::BanPlayerMoveWhenReady() {
    // The player may not exist yet when the menu starts, so the hold waits for it and reads the
    // pointer again afterwards.
    co_await WaitUntil{[] { return GameDefine::p_Control.Get() != nullptr; }};
    if (PBehaviour* player = GameDefine::p_Control.Get()) player->CanMove(false);
}

void NormalTutorialMenu::OnBtnCloseTheMenu() {
    if (ui::RectTransform* panel = menuRoot.Get()) panel->gameObject()->SetActive(false);
    if (ui::Image* image = bg.Get()) image->gameObject()->SetActive(false);
    if (PBehaviour* player = GameDefine::p_Control.Get())
        if (PMoveAndView* leg = player->MyLeg()) leg->canMove = true;
    ShowTheTips();
    if (enterTutorialState == E_TutorialState::NULL_) return;
    if (TutorialManager* tutorial = TutorialManager::Instance())
        tutorial->SetTutorialStep(enterTutorialState);
}

void NormalTutorialMenu::ShowTheTips() {
    // Without this guard a second call would throw a strip already in view back to x 1000 and
    // slide it in again.
    if (!OnHide) return;
    OnHide = false;
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (ui::RectTransform* tips = theTipsRoot.Get()) {
        // A slide still running would fight the new one over the same x.
        Tween::Kill(tips);
        tips->SetAnchoredPositionX(TipsHiddenX);
        Tween::AnchorPosX(tips, TipsShownX, aniTime).SetEase(Ease::OutQuart).SetTarget(tips);
    }
}

void NormalTutorialMenu::HideTheTips() {
    if (OnHide) return;
    OnHide = true;
    ui::RectTransform* tips = theTipsRoot.Get();
    // With no strip to slide, the whole object is switched off at once; ShowTheTips switches it on
    // again.
    if (!tips) {
        gameObject()->SetActive(false);
        return;
    }
    Tween::Kill(tips);
    tips->SetAnchoredPositionX(TipsShownX);
    Tween::AnchorPosX(tips, TipsHiddenX, aniTime).SetEase(Ease::InQuart).SetTarget(tips);
}

}  // namespace mm
