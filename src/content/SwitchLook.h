#pragma once
// The look of an on / off switch: its knob sits at the right end of the track while the toggle is on and at
// the left end while it is off, whoever changed it. Runs only while the switch's screen shows.

#include "host/Component.h"
#include "host/Object.h"

namespace mm::ui {
class RectTransform;
class Toggle;
}  // namespace mm::ui

namespace mm::content {

class SwitchLook final : public Component {
public:
    // travel: how far the knob's centre moves from the middle of the track to either end.
    void Init(ui::Toggle* toggle, ui::RectTransform* knob, float travel);
    void LateUpdate() override;

private:
    Handle<ui::Toggle> toggle_;
    Handle<ui::RectTransform> knob_;
    float travel_ = 0.0f;
};

}  // namespace mm::content
