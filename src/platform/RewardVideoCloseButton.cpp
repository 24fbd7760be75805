/*
 * Passes a click on to the overlay's Close() through a handle; when the handle is empty, nothing
 * happens.
 */
#include "platform/RewardVideoCloseButton.h"

#include "platform/RewardVideoOverlay.h"

namespace mm {

void RewardVideoCloseButton::SetOverlay(RewardVideoOverlay* overlay) {
    overlay_.Reset(overlay);
}

void RewardVideoCloseButton::OnPointerClick(ui::PointerEventData& /*e*/) {
    if (RewardVideoOverlay* overlay = overlay_.Get()) overlay->Close();
}

}  // namespace mm
