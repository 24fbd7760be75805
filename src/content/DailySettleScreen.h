#pragma once
// The layout of the end-of-day settlement (UI_DailySettle): a dimmed backdrop, the report card with the
// day's title and its six figures, and the button bar with "Start_new_day.btn" and "getMoreProfit.btn".

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class DailySettleScreen {
public:
    static constexpr const char* Name = "UI_DailySettle";
    static constexpr const char* ButtonBarName = "ButtonBar";

    static void Register();
    static GameObject* Build(GameObject* root);
};

}  // namespace mm::content
