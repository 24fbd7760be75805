/*
 * Moves a UI widget along with the pointer. The begin, move and end handlers all pass through
 * Follow, so the movement reported with each of them is added to the position. Press, release and
 * click leave the widget where it is.
 */
#include "shopfloor/Drag.h"

#include <string>

#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

namespace mm {

void Drag::Follow(const ui::PointerEventData& e, const char* what) {
    auto* rect = gameObject()->GetComponent<ui::RectTransform>();
    if (!rect) return;
    // The pointer moves in screen pixels; the widget in canvas units.
    float scale = 1.0f;
    // At a scale factor of 2, a pointer movement of 10 pixels moves the widget by 5 units.
    if (const auto* canvas = gameObject()->GetComponentInParent<ui::Canvas>()) scale = canvas->scaleFactor();
    // A zero or negative factor counts as 1, which keeps the division below valid.
    if (scale <= 0.0f) scale = 1.0f;
    rect->SetAnchoredPosition(rect->anchoredPosition() + e.delta / scale);
    GameTool::Log(std::string(what) + std::to_string(rect->anchoredPosition().x));
}

void Drag::OnPointerDown(ui::PointerEventData& /*e*/) {
    GameTool::Log("OnPointerDown");
}

void Drag::OnPointerUp(ui::PointerEventData& /*e*/) {
    GameTool::Log("OnPointerUp");
}

void Drag::OnPointerClick(ui::PointerEventData& /*e*/) {
    GameTool::Log("OnPointerClick");
}

void Drag::OnBeginDrag(ui::PointerEventData& e) {
    Follow(e, "OnBeginDrag anchoredPosition.x = ");
}

void Drag::OnDrag(ui::PointerEventData& e) {
    Follow(e, "OnDrag anchoredPosition.x = ");
}

void Drag::OnEndDrag(ui::PointerEventData& e) {
    Follow(e, "OnEndDrag anchoredPosition.x = ");
}

}  // namespace mm
