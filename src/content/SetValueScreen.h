#pragma once
// The price-setting screen "UI_SetValue" on the main canvas: a rounded card with the product's image and
// name, its purchase, market and chosen price with the profit, a slider between - and + buttons, the energy
// cost of a high price and the confirm button.

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class SetValueScreen {
public:
    static constexpr const char* Name = "UI_SetValue";
    // Adds the screen's builder to the main canvas.
    static void Register();
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
