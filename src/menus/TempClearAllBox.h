#pragma once
// A one-button component that sends every empty box in the shop to the trash for energy. The energy it
// asks for is the energy it takes.

#include "host/Component.h"

namespace mm {

class TempClearAllBox final : public Component {
public:
    static constexpr const char* BuyButtonName = "Buy";
    static constexpr int EnergyCost = 5;
    static constexpr const char* EnergySource = "server";
    static constexpr const char* NotEnoughEnergyTip = "tips.体力不足";
    static constexpr const char* OrderConfirmedTip = "tips.订单确认";

    // The button: with less energy than the cost, the tip and nothing else; otherwise pays and clears.
    void Buy();

    void Awake() override;
};

}  // namespace mm
