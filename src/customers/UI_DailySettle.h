#pragma once
// The end-of-day settlement (screen DailyCounter, kept on top, leaves the other screens alone): counts up
// the finished day's figures one after another (the day, customers, income, goods cost, other cost, profit,
// balance), offers 20 % of a positive profit for a rewarded video, and announces the new day
// (OneDayChange 1) when it closes.
//
// The day change and the clearing of the day's figures are one step. The clock moves to the next morning
// (TimeMangaer::NextDay, in memory) and shows this screen in the same call; showing copies the figures into
// "DAILY_SETTLE_DATA", zeroes the day totals and flushes the preference store, so that the new clock, the
// zeroed totals and the copy reach the disk in one transaction. A kill before that flush leaves the day
// ended with its figures (the player ends it again); a kill after it leaves the new day with zeroed totals
// and the copy, from which the screen is shown again at the next start (closing it deletes the copy). The
// figures of two days are never added together and a day is never counted twice.

#include <string>

#include <glm/vec4.hpp>

#include "framework/BaseUI.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

class LocalizeString;
namespace ui {
class Button;
class Text;
}  // namespace ui

// The finished day's figures as the settlement shows them.
struct DailySettleData {
    int day = 0;  // the game day after the change (the title counts up to it)
    int customers = 0;
    float income = 0.0f;
    float itemCost = 0.0f;
    float otherCost = 0.0f;

    float Profit() const { return income + itemCost + otherCost; }
    std::string ToJson() const;
    // false (out untouched) for text that is not such a record.
    static bool FromJson(const std::string& text, DailySettleData& out);
    bool operator==(const DailySettleData&) const = default;
};

class UI_DailySettle final : public BaseUI {
public:
    // --- layout names ---
    static constexpr const char* BackButtonName = "Start_new_day.btn";
    // Closing the report at the tutorial's end-of-day step moves it to the five-customer mission.
    static constexpr int TutorialEndDayStep = 15;
    static constexpr int TutorialCounterMissionStep = 16;
    static constexpr const char* MoreProfitButtonName = "getMoreProfit.btn";
    static constexpr const char* DaysTitleName = "gamedays.txt";
    static constexpr const char* CustomersTextName = "customers.text";
    static constexpr const char* IncomeTextName = "income.text";
    static constexpr const char* SuppiyCostTextName = "suppiyCost.text";
    static constexpr const char* OtherCopsTextName = "otherCops.text";
    static constexpr const char* ProfitTextName = "profit.text";
    static constexpr const char* BlanceTextName = "blance.text";

    // --- rules ---
    static constexpr const char* PendingKey = "DAILY_SETTLE_DATA";
    static constexpr float BonusShare = 0.2f;
    static constexpr const char* BonusVideoScene = "get_discount";
    static constexpr const char* BonusMoneyScene = "daily_more_profit";
    static constexpr float DayCountSeconds = 1.0f;
    static constexpr float AfterTitleSeconds = 0.15f;
    static constexpr float BetweenFiguresSeconds = 0.3f;
    static constexpr float AfterBalanceSeconds = 0.8f;
    static constexpr float FigureCountSeconds = 0.8f;
    static constexpr float FigureColourSeconds = 0.2f;

    // --- BaseUI ---
    void InitUiInfo() override;
    void UIInit() override;
    void ShowUI() override;
    void HideUI() override;
    void AddMessageListener() override;
    void RemoveMessageListener() override;

    // --- operations ---
    // The bonus video; once watched: 20 % of the profit shown, then the screen closes.
    void OnBtnMoreProfit();
    // Shows one figure: counted from 0 over 0.8 s, two decimals or none, coloured by its sign when asked.
    void SetTextInfo(ui::Text* beSetTxt, float value, bool needSmallNum, bool needDoColor);

    // --- look (set by the layout) ---
    // A figure above 0, and any other figure.
    glm::vec4 positiveColour{0.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 negativeColour{1.0f, 0.0f, 0.0f, 1.0f};

    // --- state ---
    float CurrentProfit() const { return currentProfit; }
    const DailySettleData& Figures() const { return figures; }
    // The count-up has shown every figure.
    bool IsCounted() const { return counted; }

private:
    // Copies the day's totals, zeroes them and flushes: the settlement's half of the day change.
    void TakeTheDayFigures();
    Routine CountUp();
    // A copy left by a run that ended on this screen is shown again when the HUD first shows.
    void OnUIStateChange(bool shown, BaseUI* screen);

    Handle<ui::Button> backBtn;
    Handle<ui::Button> b_moreProfit;
    Handle<ui::Text> customers;
    Handle<ui::Text> income;
    Handle<ui::Text> suppiyCost;
    Handle<ui::Text> otherCops;
    Handle<ui::Text> profit;
    Handle<ui::Text> blance;
    Handle<LocalizeString> ls_Days;
    float currentProfit = -1.0f;
    DailySettleData figures;
    bool counted = false;
    bool resumeChecked = false;
};

}  // namespace mm
