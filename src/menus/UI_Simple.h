#pragma once
// A generic screen with a back button that appears only a moment after the screen opens, so that a notice
// is read before it can be closed. It has no id of its own: the canvas data gives it one (the storage and
// the counter unlock notices are screens of this kind).

#include <string>

#include "framework/BaseUI.h"
#include "host/Object.h"

namespace mm {

namespace ui {
class Button;
}

class UI_Simple final : public BaseUI {
public:
    static constexpr const char* BackButtonName = "返回.btn";
    // Seconds the back button stays hidden after each show.
    static constexpr float BackButtonDelay = 3.0f;
    static constexpr const char* ShowBackInvoke = "ShowBackBtn";

    // --- BaseUI ---
    void UIInit() override;
    void ShowUI() override;
    void HideUI() override;

    // The handler of the screen's function buttons; generic screens give them no behaviour.
    void OnFunctionBtn(int _behaviourID);

    ui::Button* BackBtn() const { return backBtn.Get(); }

private:
    void SetBackShown(bool shown) const;

    Handle<ui::Button> backBtn;
};

}  // namespace mm
