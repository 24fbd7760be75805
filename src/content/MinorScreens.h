#pragma once
// The layouts of the small screens around the HUD, each a card on a shaded backdrop: the sidebar reward
// (UI_Sidebar), the rating prompt (UI_RateUs, with its five stars under "StartContent" and its opening
// animation) and recording sharing (UI_Share).

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class MinorScreens {
public:
    static constexpr const char* SidebarName = "UI_Sidebar";
    static constexpr const char* RateUsName = "UI_RateUs";
    static constexpr const char* ShareName = "UI_Share";
    static constexpr int StarCount = 5;
    static constexpr float OpenSeconds = 0.45f;

    static void Register();
    static GameObject* BuildSidebar(GameObject* root);
    static GameObject* BuildRateUs(GameObject* root);
    static GameObject* BuildShare(GameObject* root);
};

}  // namespace mm::content
