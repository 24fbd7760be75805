/*
 * Keeps a toggle's state, its graphic and its group in step. Clicks and both setters end in Set,
 * which changes the state first, then the graphic, then the group, and raises the signal last; the
 * group switches its other toggles off itself.
 */
#include "host/ui/Toggle.h"

#include "host/ui/Graphic.h"
#include "host/ui/ToggleGroup.h"

namespace mm::ui {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    // Setting the current state again does nothing, so it raises no signal.
    if (on == isOn_) return;
    ToggleGroup* g = group_.Get();
    // The last toggle of a group that may not be empty stays on.
    if (!on && g && !g->allowSwitchOff() && isActiveAndEnabled()) {
        bool othersOn = false;
        for (Toggle* t : g->ActiveToggles())
            othersOn = othersOn || t != this;
        if (!othersOn) return;
    }
    isOn_ = on;
    RefreshGraphic();
    // The others go off before this toggle's own signal, so its listeners already see the group
    // settled.
    if (on && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_.Reset(g);
    RefreshGraphic();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_.Reset(g);
    if (!g) return;
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

}  // namespace mm::ui
