#pragma once
// A widget that raises onClick when a finger presses and releases it without dragging (and while it is
// interactable).

#include "host/ui/Selectable.h"
#include "host/ui/Signal.h"

namespace mm::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Raises onClick as a click would (when interactable).
    void Press();
};

}  // namespace mm::ui
