/*
 * Holds one message and counts it down in real time from Show to Hide, reporting through
 * onChanged.
 */
#include "platform/TavroToast.h"

#include "host/Time.h"

namespace mm {

int TavroToast::Show(const std::string& text, bool blocksRaycasts, float duration) {
    text_ = text;
    blocksRaycasts_ = blocksRaycasts;
    remaining_ = duration > 0.0f ? duration : DefaultDuration;
    showing_ = true;
    ++id_;
    // Comes after the fields are set, because the listener reads them from the toast.
    if (onChanged) onChanged(*this);
    return id_;
}

void TavroToast::Hide() {
    if (!showing_) return;
    showing_ = false;
    blocksRaycasts_ = false;
    remaining_ = 0.0f;
    if (onChanged) onChanged(*this);
}

void TavroToast::Update() {
    if (!showing_) return;
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ <= 0.0f) Hide();
}

}  // namespace mm
