#pragma once
// The layout of the missions screen (UI_AchiMission): a card over a shaded backdrop with the title, the
// close button "close.btn", the two page toggles (each with its reminder mark "Tips" as second child), the
// day's progress bar "DailyTaskProcess" with "LABEL", the gift "Logo-R" (a button with its two animations)
// and "ondaycangetsan.txt", the countdown "TimeCount", and the pages "missionPage" and "achievementPage",
// each with its row grid "ItemContent". Rows are built by the screen from the layout given here.

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class AchiMissionScreen {
public:
    static constexpr const char* Name = "UI_AchiMission";

    static void Register();
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
