/*
 * Raises onClick for clicks and Press() calls while the button is interactable.
 */
#include "host/ui/Button.h"

namespace mm::ui {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace mm::ui
