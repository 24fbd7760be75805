#pragma once
// The delivery widget of the heads-up display: counts down to the next arrival ("1:5"), shows how many
// packages wait ("1", "+2") and lets the player make the next package arrive at once for energy or by
// watching a video. It slides in from the left when shown, switches to its full view and, ten seconds
// later, to its simple view, where only the count tab sticks out of the screen's edge; the tab switches
// between the two. It hides itself when the queue runs out.
//
// Its children, found by name: "教程小手" (the tutorial's hand), "NextTime.text", "SanNeedCount.text",
// "更多.tog" (the tab) with "更多.text" inside, "VedioSpeedUp.Btn" and "SanSpeedUp.Btn".

#include <functional>
#include <string>

#include "host/Component.h"
#include "host/Object.h"
#include "host/Routine.h"
#include "host/tween/Tween.h"

namespace mm::ui {
class RectTransform;
class Text;
class Toggle;
}  // namespace mm::ui

namespace mm {

class GoodsDeliveryInfo final : public Component {
public:
    static constexpr const char* GuideHandName = "教程小手";
    static constexpr const char* TimeTextName = "NextTime.text";
    static constexpr const char* NeedSanTextName = "SanNeedCount.text";
    static constexpr const char* MoreTextName = "更多.text";
    static constexpr const char* SimpleToggleName = "更多.tog";
    static constexpr const char* VideoButtonName = "VedioSpeedUp.Btn";
    static constexpr const char* EnergyButtonName = "SanSpeedUp.Btn";

    static constexpr float RefreshSeconds = 0.5f;
    static constexpr float SimpleAfterSeconds = 10.0f;
    static constexpr float ShowSlideSeconds = 1.5f;
    static constexpr float HideSlideSeconds = 0.8f;

    // --- fields ---
    Handle<ui::RectTransform> myBody;
    Handle<ui::RectTransform> guideHand;
    Handle<ui::Text> t_TimeCount;
    Handle<ui::Text> t_NeedSanCount;
    Handle<ui::Text> t_MoreGoodsCount;
    Handle<ui::Toggle> tog_SimpleMode;
    int needSanCount = 0;
    bool onSimpleMove = false;
    bool onShowHideMove = false;
    bool simpleModeState = false;
    bool hasInit = false;

    // Horizontal anchor positions of the full view, the simple view and hidden. Initialized() derives them
    // from the layout: the full view where the widget was placed, the simple view with only the tab showing.
    float fullX = 70.0f;
    float simpleX = -150.0f;
    float hiddenX = -500.0f;

    // --- operations ---
    // Once, by the heads-up display that owns it: finds the children, wires the tab and buttons, hides it.
    void Initialized();
    void SetShowHide(bool show);
    // "minutes:seconds" without leading zeros: 65 reads "1:5".
    static std::string GetNextGoodsOnTime(int restTime);
    // The count tab's text for n waiting packages: "1" for one, "+" and n - 1 for more; "" for none.
    static std::string MoreGoodsText(int count);
    // Switches between the simple and the full view; only an animated switch slides.
    void SetGoodsDeliveryInfoSimpleMode(bool simple, bool animated);
    // The buttons' handlers.
    void SpeedUpBySan();
    void SpeedUpByVideo();
    // Runs the refresh now (the routine runs it every RefreshSeconds while shown).
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Slide(float x, float seconds, bool easeIn, bool* flag, std::function<void()> done = {});
    void ShowChildren(bool onlyToggle);
    void OnArrivedNow();
    Routine RefreshRoutine();

    RoutineHandle refresh_;
    Tween simpleTimer_;
    Tween slide_;
};

}  // namespace mm
