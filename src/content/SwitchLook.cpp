/*
 * Places a switch's knob from its toggle's state on every late update, by polling rather than by
 * change events.
 */
#include "content/SwitchLook.h"

#include "host/ui/RectTransform.h"
#include "host/ui/Toggle.h"

namespace mm::content {

void SwitchLook::Init(ui::Toggle* toggle, ui::RectTransform* knob, float travel) {
    toggle_.Reset(toggle);
    knob_.Reset(knob);
    travel_ = travel;
    LateUpdate();
}

void SwitchLook::LateUpdate() {
    const ui::Toggle* toggle = toggle_.Get();
    ui::RectTransform* knob = knob_.Get();
    if (!toggle || !knob) return;
    const float x = toggle->isOn() ? travel_ : -travel_;
    // Writes only on a change, so a resting knob is left untouched.
    if (knob->anchoredPosition().x != x) knob->SetAnchoredPositionX(x);
}

}  // namespace mm::content
