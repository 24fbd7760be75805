#pragma once
// The layout of the heads-up display (UI_Hud), built in code and added to the main canvas: the level card
// with its experience bar, the money and energy cards, the clock card with the day, the icon buttons, the
// shop and offers buttons, the tip box, the day prompts, the delivery panel's home and the floating money
// change template. Laid out from the corners, so that a wide and a tall window both keep it in balance.

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class HudScreen {
public:
    static constexpr const char* Name = "UI_Hud";

    // Adds the screen's builder to the main canvas (and registers its icons).
    static void Register();
    // Builds the screen under a canvas root.
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
