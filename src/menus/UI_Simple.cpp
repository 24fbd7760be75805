/*
 * Gives a notice screen a back button that ShowUI hides and a named delayed call brings back.
 */
#include "menus/UI_Simple.h"

#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"

namespace mm {

void UI_Simple::UIInit() {
    backBtn.Reset(GameTool::FindTheChildComponent<ui::Button>(gameObject(), BackButtonName));
    if (ui::Button* back = backBtn.Get()) {
        const Handle<UI_Simple> self(this);
        back->onClick.AddListener([self] {
            if (UI_Simple* screen = self.Get()) screen->HideThis();
        });
    }
    BaseUI::UIInit();
}

void UI_Simple::ShowUI() {
    BaseUI::ShowUI();
    SetBackShown(false);
    // A second show restarts the wait instead of keeping the first one's.
    CancelInvoke(ShowBackInvoke);
    Invoke(ShowBackInvoke, BackButtonDelay, [this] { SetBackShown(true); });
}

void UI_Simple::HideUI() {
    // A screen closed after 1 of the 3 seconds must not have its button shown by the old wait.
    CancelInvoke(ShowBackInvoke);
    BaseUI::HideUI();
}

void UI_Simple::OnFunctionBtn(int /*_behaviourID*/) {}

void UI_Simple::SetBackShown(bool shown) const {
    if (ui::Button* back = backBtn.Get()) back->gameObject()->SetActive(shown);
}

}  // namespace mm
