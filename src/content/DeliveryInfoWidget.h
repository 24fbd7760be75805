#pragma once
// The delivery widget's layout, built into the heads-up display's "GoodsDeliveryInfo" place: a rounded card
// with a van, the title and the countdown, the two rush buttons (video, energy with its price) and the
// count tab on its right, which stays out at the screen's edge in the simple view.

#include <glm/vec2.hpp>

namespace mm {
class GameObject;
class GoodsDeliveryInfo;
}  // namespace mm

namespace mm::content {

class DeliveryInfoWidget {
public:
    static constexpr glm::vec2 Size{540.0f, 196.0f};
    static constexpr float TabWidth = 84.0f;
    static constexpr float TabGap = 10.0f;

    // Builds the widget's children under `home` (sized to Size, placed by the caller), sets it up and
    // answers it; the heads-up display shows it while packages wait.
    static GoodsDeliveryInfo* Build(GameObject* home);
};

}  // namespace mm::content
