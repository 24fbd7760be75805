#pragma once
// The layout of the tutorial screen (UI_Tutorial): one step menu per step that needs one, as children of
// the screen. Steps 1 and 2 are pop-up cards on a dimmed backdrop (a welcome with the shop's sign and the
// day's plan); the other steps show a tip strip at the right edge, under the heads-up display's top bar,
// with an icon and a short instruction. Steps 10 and 16 are counter missions (serve 1, then 5 customers)
// whose strip carries the count.

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class TutorialScreen {
public:
    static constexpr const char* Name = "UI_Tutorial";
    // Names inside a step menu.
    static constexpr const char* BgName = "Bg";
    static constexpr const char* CardName = "Card";
    static constexpr const char* CloseButtonName = "Close.btn";
    static constexpr const char* TipsName = "Tips";
    static constexpr const char* TipsTextName = "Text";
    static constexpr const char* MissionTextName = "Mission";
    static constexpr const char* DoneName = "Done";
    // A step menu is named "Step.<number>".
    static constexpr const char* MenuPrefix = "Step.";

    static void Register();
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
