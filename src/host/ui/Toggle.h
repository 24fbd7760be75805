#pragma once
// An on / off switch: a click flips it and raises onValueChanged; its graphic (a check mark) is shown while
// it is on. In a ToggleGroup, switching one on switches the others off.

#include "host/Object.h"
#include "host/ui/Selectable.h"
#include "host/ui/Signal.h"

namespace mm::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // The graphic shown while on (a check mark).
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void RefreshGraphic();

    bool isOn_ = false;
    Handle<Graphic> graphic_;
    Handle<ToggleGroup> group_;
};

}  // namespace mm::ui
