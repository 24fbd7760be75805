/*
 * Stores an image's sprite key and fill amount, noting a UI change when the value differs.
 */
#include "host/ui/Image.h"

#include <algorithm>

#include "host/ui/UiSystem.h"

namespace mm::ui {

void Image::SetSprite(std::string key) {
    if (key == sprite_) return;
    sprite_ = std::move(key);
    UiSystem::NoteChange();
}

void Image::SetFillAmount(float amount) {
    // Clamping first means 1.5 on a full image changes nothing.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    UiSystem::NoteChange();
}

}  // namespace mm::ui
