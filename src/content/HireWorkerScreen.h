#pragma once
// The layout of the cashier's hire screen (UI_BuyWoker): a card with the worker's badge and job title, the
// four period chips (toggles under "Periods", in the order 1, 7, 15, 30 days, with their discounts), the
// daily salary slider between the Sub and Add buttons, the price group "价格" (money and energy, each on a
// dark pill so the flash's red shows), the hire and close buttons.

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class HireWorkerScreen {
public:
    static constexpr const char* Name = "UI_BuyWoker";

    static void Register();
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
