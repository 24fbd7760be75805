/*
 * Chooses the canvas scaler's match from the screen's whole-number aspect and applies it once, on
 * Awake.
 */
#include "shopfloor/BGWidget.h"

#include "host/GameObject.h"
#include "host/Input.h"
#include "host/ui/CanvasScaler.h"

namespace mm {

float BGWidget::MatchFor(glm::vec2 screen) {
    const int width = static_cast<int>(screen.x);
    const int height = static_cast<int>(screen.y);
    // Whole-number aspect: 2400 x 1080 is 2, 1920 x 1080 is 1.
    const int aspect = height > 0 ? width / height : 0;
    // 2159 x 1080 gives 1, hence 1.0; 2160 x 1080 gives 2, hence 0.5.
    return aspect < 2 ? 1.0f : 0.5f;
}

void BGWidget::Awake() {
    if (auto* scaler = gameObject()->GetComponentInParent<ui::CanvasScaler>())
        scaler->SetMatchWidthOrHeight(MatchFor(Input::screenSize()));
}

}  // namespace mm
