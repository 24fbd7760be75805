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

    // The clock card at the top right, from that corner in canvas units at the 1920 x 1080 reference: the
    // control screen's shop button sits in the same row just left of it, clear of the icon row below.
    static constexpr float ClockCardMargin = 28.0f;
    static constexpr float ClockCardTop = 24.0f;
    static constexpr float ClockCardWidth = 300.0f;
    static constexpr float ClockCardHeight = 108.0f;

    // Adds the screen's builder to the main canvas (and registers its icons).
    static void Register();
    // Builds the screen under a canvas root.
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
