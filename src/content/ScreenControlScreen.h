#pragma once
// The layout of the on-screen controls (UI_ScreenControl), added to the main canvas: the stick in the lower
// left, the big function button with its long-press ring in the lower right, jump and the carton lid beside
// it, the crosshair at the centre with the info card below it, the placement row above the lower controls and
// the shop button in the display's top row, left of the clock. Every part carries the object name the screen
// looks for.

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class ScreenControlScreen {
public:
    // --- sizes (canvas units at the 1920 x 1080 reference) ---
    static constexpr float StickSize = 330.0f;
    static constexpr float StickHandleSize = 140.0f;
    static constexpr float FunctionSize = 230.0f;
    static constexpr float SmallButtonSize = 150.0f;
    static constexpr float CrosshairSize = 16.0f;
    static constexpr float AimAreaSize = 180.0f;
    static constexpr float ShopButtonSize = 100.0f;

    // Adds the screen to the main canvas (once, at start-up).
    static void Register();
    // Builds the screen under `root` and answers its root object.
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
