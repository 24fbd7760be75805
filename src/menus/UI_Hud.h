#pragma once
// The heads-up display (screen HUD, kept on top): money with its animated change, energy with the countdown
// to the next regenerated point, level and experience, the clock and the day, the queue of tips every other
// part raises, the day prompts (end the day / open the shop), the free box reward button's cycle and the
// buttons to the other screens. It follows the event bus and polls the clock every 0.8 s.
//
// Its widgets are found by name in the layout (content/HudScreen.cpp builds it). Parts of the game that
// are not in it yet are reached through the hooks below, which those parts set when they arrive; unset,
// each answers the neutral value noted beside it.

#include <deque>
#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "framework/BaseUI.h"
#include "framework/InforData.h"
#include "host/Object.h"
#include "host/Routine.h"
#include "host/tween/Tween.h"

namespace mm {

class GameObject;
class LocalizeString;
class Transform;
enum class TaskType : int;
namespace ui {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace ui

class UI_Hud final : public BaseUI {
public:
    // --- layout names ---
    static constexpr const char* LevelTextName = "等级.Text";
    static constexpr const char* DayTextName = "日期.text";
    static constexpr const char* SettingButtonName = "设置.btn";
    static constexpr const char* TaskButtonName = "任务成就.btn";
    static constexpr const char* SidebarButtonName = "侧边栏.btn";
    static constexpr const char* RecordButtonName = "录屏.btn";
    static constexpr const char* RecordIconName = "录屏.icon";
    static constexpr const char* BoxRewardButtonName = "免费礼物.btn";
    static constexpr const char* ShopButtonName = "商店.btn";
    static constexpr const char* OffersButtonName = "福利.btn";
    static constexpr const char* NextDayButtonName = "结束一天.btn";
    static constexpr const char* SanityTextName = "体力.text";
    static constexpr const char* SanityCDTextName = "体力倒计时.text";
    static constexpr const char* MoneyTextName = "金钱.text";
    static constexpr const char* TimeTextName = "时间.text";
    static constexpr const char* MoneyChangeName = "余额变化";
    // Inside the money change: the box that rises or sinks, and its text.
    static constexpr const char* MoneyChangeBoxName = "Box";
    static constexpr const char* MoneyChangeTextName = "Text";
    static constexpr const char* ExpSliderName = "经验.slider";
    // The delivery panel's home: an empty anchor the delivery widget is built under.
    static constexpr const char* GoodsDeliveryInfoName = "GoodsDeliveryInfo";
    static constexpr const char* TipsRootName = "TipsInfoRoot";
    static constexpr const char* TipsTextName = "Tips.text";
    static constexpr const char* DaysTipsRootName = "DaysTipsRoot";
    static constexpr const char* SecondLayoutRootName = "SecondLayoutRoot";
    static constexpr const char* ThirdLayoutRootName = "ThirdLayoutRoot";
    static constexpr const char* NextDayHandName = "教程小手";
    static constexpr const char* RecordingIcon = "Share/Record1";
    static constexpr const char* NotRecordingIcon = "Share/Record2";

    // --- texts and keys ---
    static constexpr const char* NotClosableTip = "tips.不可关店";
    // Ending the day before the shop has closed.
    static constexpr const char* NotClosingTimeTip = "tips.还没到关门的时候";
    static constexpr const char* RecordStartedTip = "tips.开始录屏";
    static constexpr const char* RecordTooShortTip = "tips.录制时间太短无法分享";

    // --- timing ---
    static constexpr float TipSeconds = 2.5f;
    static constexpr float TipShowSeconds = 0.5f;
    static constexpr float TipHideSeconds = 0.3f;
    static constexpr float MoneyCountSeconds = 0.8f;
    static constexpr float MoneyChangeSeconds = 0.8f;
    static constexpr float MoneyChangeLife = 1.5f;
    static constexpr float MoneyChangeTravel = 100.0f;
    // A money change up to this is written at once, without the change display.
    static constexpr float MoneyChangeThreshold = 0.1f;
    static constexpr float SlowUpdateSeconds = 0.8f;
    static constexpr float DayMenuSlideSeconds = 0.8f;
    static constexpr float DayMenuStartX = 300.0f;
    static constexpr float DayMenuEndX = -10.0f;
    static constexpr float maxBoxStayTime = 30.0f;
    static constexpr float boxShowTimeSpace = 90.0f;
    // The tutorial step at which the hand points at the next-day button, and the last step that hides the
    // day prompts.
    static constexpr int EndOfDayTutorialStep = 15;
    static constexpr int LastStepWithoutDayPrompts = 14;

    // --- hooks set by the parts that own the values ---
    // NpcManager.InShopNpcCount, the customers inside the shop (the customers set it); unset: 0.
    static inline std::function<int()> inShopNpcCount;
    // The player exists and is taking a payment (state 结算); unset: false.
    static inline std::function<bool()> isPlayerSettling;
    // The tutorial's step while it runs, -1 when it does not; unset: -1.
    static inline std::function<int()> tutorialStep;
    // Goods wait in the delivery queue (GoodsDeliveryManager not empty); unset: false.
    static inline std::function<bool()> hasQueuedDeliveries;

    // --- look (set by the layout) ---
    // The floating money change of a gain and of a spend.
    glm::vec4 gainColour{0.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 spendColour{1.0f, 0.0f, 0.0f, 1.0f};

    // --- BaseUI ---
    void InitUiInfo() override;
    void UIInit() override;
    void ShowUI() override;
    void AddMessageListener() override;
    void RemoveMessageListener() override;
    void Update() override;

    // --- operations bound in the layout ---
    // Opens the shop computer.
    void OnButtomShop();
    // Opens the shop computer's offers page.
    void OnButtomSetShopPage();
    // Ends the day: only at night and with nobody in the shop.
    void OnBtnNextDay();
    void OnBtnAchiMission();
    void OnBtnBoxReward();
    void OnBtnSidebar();
    void OnBtnRecord();
    void UpdateSidebarBtnState();
    void UpdateRecordState();

    // --- event handlers ---
    void OnPlayerDataChange(const InforData& data);
    void ShowTips(const std::string& key);
    void ShowTipsString(const std::string& text);
    void OnOneDayChange(int type);
    void OnHasTaskComplete(TaskType type);
    void OnBoxRewardGetSuccess();
    void OnUIStateChange(bool shown, BaseUI* screen);

    // --- displays ---
    void RefreshMoneyText(float count);
    // Plays the floating change of money; onComplete starts the count of the total.
    void MoneyChangeAni(float count, std::function<void()> onComplete);
    void ShowTheDayMenu(int type);
    // "hh:mm:ss" for a number of seconds.
    static std::string EnergyCountdownText(long long seconds);
    // "09:05AM" from the clock's "09,AM" and the minutes.
    static std::string ClockText(const std::string& hours, int minutes);

    // --- state (read by tests and the tutorial) ---
    const std::deque<std::string>& TipsQueue() const { return tipsQueue; }
    float CurrentMoney() const { return currentMoney; }
    bool IsShowBoxBtn() const { return isShowBoxBtn; }
    bool IsRecording() const { return isRecording; }
    bool OnShopUIShow() const { return onShopUIShow; }
    GameObject* DaysTipsRoot() const;
    Transform* GoodsDeliveryInfoRoot() const { return goodsDeliveryInfo.Get(); }

private:
    void FindWidgets();
    void BindButton(const char* name, void (UI_Hud::*handler)());
    void QueueTip(const std::string& text);
    void UpdateTips();
    void UpdateDayPrompts();
    void UpdateEnergyCountdown();
    void UpdateBoxReward(float dt);
    void SetBoxRewardButtonShown(bool shown);
    void SetGroupsShown(bool shown);
    void HideDayPrompts();
    void RefreshDayLabel();
    void RefreshClock();
    Routine SlowUpdate();
    GameObject* CopyMoneyChange() const;
    static int TutorialStepNow();

    // --- widgets ---
    Handle<LocalizeString> levelLocalString;
    Handle<LocalizeString> dayCountLocalString;
    Handle<ui::Button> b_Setting;
    Handle<ui::Button> b_Task;
    Handle<ui::Button> b_Sidebar;
    Handle<ui::Button> b_Record;
    Handle<ui::Button> b_BoxReward;
    Handle<ui::Image> i_Record;
    Handle<ui::Text> t_Sanity;
    Handle<ui::Text> t_SanityCD;
    Handle<ui::Text> t_Money;
    Handle<ui::Text> t_Time;
    Handle<GameObject> obj_MoneyChange;
    Handle<GameObject> obj_BoxReward;
    Handle<ui::Slider> s_Exp;
    Handle<Transform> goodsDeliveryInfo;
    Handle<ui::RectTransform> t_TipsInfoRoot;
    Handle<ui::Text> t_TipsText;
    Handle<ui::RectTransform> t_DaysTipsRoot;
    Handle<ui::RectTransform> t_SecondLayoutRoot;
    Handle<ui::RectTransform> t_ThirdLayoutRoot;
    Handle<ui::RectTransform> rt_Hand_nextDay;

    // --- state ---
    std::deque<std::string> tipsQueue;
    bool onShopUIShow = false;
    bool isRecording = false;
    float currentMoney = 0.0f;
    // The amount the running count ends at (the latest one asked for).
    float targetMoney = 0.0f;
    Tween moneyCount;
    bool isBoxRewardPanelOpen = false;
    bool isShowBoxBtn = false;
    float boxShowTime = 0.0f;
    float boxStayTime = 0.0f;
    bool tipShowing = false;
    // The seconds last written into the countdown (-1: none), so that it is formatted once a second.
    long long shownEnergyCd = -1;
    RoutineHandle slowUpdate_;
};

}  // namespace mm
