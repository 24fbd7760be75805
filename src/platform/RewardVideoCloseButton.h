#pragma once
// The close button of the rewarded-video overlay: a click closes the overlay it belongs to.

#include "host/Component.h"
#include "host/Object.h"
#include "host/ui/PointerHandlers.h"

namespace mm {

class RewardVideoOverlay;

class RewardVideoCloseButton final : public Component, public ui::IPointerClickHandler {
public:
    void SetOverlay(RewardVideoOverlay* overlay);
    void OnPointerClick(ui::PointerEventData& e) override;

private:
    Handle<RewardVideoOverlay> overlay_;
};

}  // namespace mm
