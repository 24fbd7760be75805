#pragma once
// One step's overlay on the tutorial screen: an optional dimming background, an optional blinking
// highlight, an optional pop-up panel with a close button, and a tip strip that slides in from the right.
// Closing the panel requests the step the menu names (enterTutorialState; NULL_ requests nothing). Every
// field but OnHide is set by the layout.

#include "host/Component.h"
#include "host/Object.h"
#include "progression/E_TutorialState.h"

namespace mm {

namespace ui {
class Button;
class Image;
class RectTransform;
}  // namespace ui

class NormalTutorialMenu : public Component {
public:
    // Where the tip strip rests in view and where it waits out of view (anchored x).
    static constexpr float TipsShownX = -30.0f;
    static constexpr float TipsHiddenX = 1000.0f;
    static constexpr float BgAlpha = 0.8f;

    // --- layout ---
    float aniTime = 1.0f;
    E_TutorialState showInTutorialState = E_TutorialState::NULL_;
    E_TutorialState enterTutorialState = E_TutorialState::NULL_;
    bool needBanPlayerMoveOnMenuShow = false;
    Handle<ui::Image> bg;
    Handle<ui::Image> flickerImage;
    Handle<ui::RectTransform> menuRoot;
    Handle<ui::RectTransform> theTipsRoot;
    Handle<ui::Button> backBtn;
    bool needHideOnShopMenu = false;
    // The tip strip has been sent out of view.
    bool OnHide = false;

    E_TutorialState ShowInTutorialState() const { return showInTutorialState; }
    bool NeedHideOnShopMenu() const { return needHideOnShopMenu; }

    // --- the tip strip ---
    void ShowTheTips();
    void HideTheTips();
    // The panel's close button.
    void OnBtnCloseTheMenu();

    // --- lifecycle ---
    // The menu's first start, run once when the tutorial screen first puts it in view (the screen manager
    // switches every screen on for a moment while it registers them, which is no start of the menu): the
    // backdrop fades in, the highlight blinks, the panel pops open, the player is held, the button bound.
    void FirstStart();
    bool FirstStarted() const { return firstStarted; }

protected:
    bool firstStarted = false;
    // A routine that holds the player still once it exists.
    Routine BanPlayerMoveWhenReady();
};

}  // namespace mm
