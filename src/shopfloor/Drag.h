#pragma once
// Moves its own widget with the finger that drags it, logging each step; presses, releases and clicks
// are only logged.

#include "host/Component.h"
#include "host/ui/PointerHandlers.h"

namespace mm {

class Drag final : public Component,
                   public ui::IPointerDownHandler,
                   public ui::IPointerUpHandler,
                   public ui::IPointerClickHandler,
                   public ui::IBeginDragHandler,
                   public ui::IDragHandler,
                   public ui::IEndDragHandler {
public:
    void OnPointerDown(ui::PointerEventData& e) override;
    void OnPointerUp(ui::PointerEventData& e) override;
    void OnPointerClick(ui::PointerEventData& e) override;
    void OnBeginDrag(ui::PointerEventData& e) override;
    void OnDrag(ui::PointerEventData& e) override;
    void OnEndDrag(ui::PointerEventData& e) override;

private:
    // Moves the widget by the pointer's movement and logs the new x after `what`.
    void Follow(const ui::PointerEventData& e, const char* what);
};

}  // namespace mm
