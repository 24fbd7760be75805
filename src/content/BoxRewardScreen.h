#pragma once
// The layout of the box reward screen (UI_BoxReward): a card with the gift, the offer "t_Count", the video
// button "b_Ad" and the close button "b_Close".

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class BoxRewardScreen {
public:
    static constexpr const char* Name = "UI_BoxReward";

    static void Register();
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
