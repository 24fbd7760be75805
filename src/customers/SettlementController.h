#pragma once
// The scanner: while the player works the register (收银) and the clock runs, a touch casts a ray from the
// main camera through the first touch point, 2.5 units long, and scans the first product it meets that the
// checkout may scan (the served customer's goods on the counter). The product loses its box collider, and
// the scanner rests 0.15 s, so a held finger scans at most one product per 0.15 s.

#include "host/Component.h"

namespace mm {

class ProductItem;

class SettlementController final : public Component {
public:
    static constexpr float RayLength = 2.5f;
    static constexpr float ScanRestSeconds = 0.15f;
    static constexpr int MaxHits = 16;

    bool canCheck = true;

    void Update() override;
    // The product the ray through a screen point would scan, or nullptr.
    static ProductItem* ProductUnder(float x, float y);

private:
    float restLeft_ = 0.0f;
};

}  // namespace mm
