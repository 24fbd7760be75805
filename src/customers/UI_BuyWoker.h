#pragma once
// The hire screen of the cashier worker (HireWorker, kept on top, leaving other screens as they are): the
// period (four toggles: 1, 7, 15 or 30 days, 0, 7, 15 or 30 % off), the daily salary on a slider from the
// worker's full salary - 100 to the full salary (snapped to 5, halves to even; Add/Sub move it by 5), and
// the two prices. Each worker offered draws its full salary once (220, 250 or 275, weighted 20/30/50) and
// keeps it while the screen exists. Hiring pays both prices with the scene "woker" and hires the worker for
// the period; a price the player cannot pay flashes red and shakes, and nothing is paid. The player stands
// still while the screen shows.

#include <vector>

#include "customers/WokerRules.h"
#include "framework/BaseUI.h"
#include "host/Object.h"

namespace mm {

class Npc_Woker;
namespace ui {
class Button;
class RectTransform;
class Slider;
class Text;
class Toggle;
}  // namespace ui

class UI_BuyWoker final : public BaseUI {
public:
    // --- layout names ---
    static constexpr const char* CloseButtonName = "close.btn";
    static constexpr const char* HireButtonName = "hire.btn";
    static constexpr const char* AddButtonName = "Add.btn";
    static constexpr const char* SubButtonName = "Sub.btn";
    static constexpr const char* PriceGroupName = "价格";
    static constexpr const char* CashTextName = "salaryPrices.txt";
    static constexpr const char* SanTextName = "SanPrices.txt";
    static constexpr const char* PositionTextName = "Position.txt";
    static constexpr const char* SalaryTextName = "Salary.txt";
    static constexpr const char* SliderName = "Salary.slider";
    static constexpr const char* PeriodGroupName = "Periods";
    // --- rules ---
    static constexpr const char* PayScene = "woker";
    static constexpr const char* HiredTip = "tips.雇佣成功";
    static constexpr float FlashSeconds = 1.0f;
    static constexpr float ShakeSeconds = 0.6f;
    static constexpr float ShakeStrength = 5.0f;
    static constexpr int ShakeVibrato = 20;
    static constexpr float ShakeRandomness = 90.0f;

    // --- fields ---
    Handle<ui::Text> t_Position;
    Handle<ui::Text> t_CashCount;
    Handle<ui::Text> t_SanCount;
    Handle<ui::Text> t_Salary;
    Handle<ui::RectTransform> rt_TextGroup;
    Handle<ui::Slider> sliderCostValue;
    std::vector<Handle<ui::Toggle>> periodToggles;
    int onChooseDay = 1;
    std::vector<int> defaultWokerCost = woker::DefaultCosts;
    std::vector<int> wokerCostWeights = woker::DefaultCostWeights;
    std::vector<int> wokerDay = woker::DefaultDays;
    std::vector<int> wokerDayDiscount = woker::DefaultDayDiscounts;
    int onSetWokerCost = -1;
    int onUseDiscount = 0;
    int onUseSan = 0;
    int onUseCash = 0;
    Handle<Npc_Woker> onChooseWoker;
    bool isUpdatingSlider = false;

    // --- BaseUI ---
    void InitUiInfo() override;
    void UIInit() override;
    void ShowUI() override;
    void HideUI() override;
    void AddMessageListener() override;
    void RemoveMessageListener() override;

    // --- operations ---
    // The worker on offer: a new one draws its full salary; the slider is set to its range.
    void TakeWokerInfo(Npc_Woker* _woker);
    // The period of the toggle at this position (out of range: ignored).
    void ChooseDay(int index);
    void OnSalarySliderChange(float value);
    // Moves the salary by delta (the slider keeps it in range).
    void MoveSalary(int delta);
    void OnOderBtn();
    // Red, fading back to white over 1 s and shaking 0.6 s; nothing while it already does.
    static void FlashPrice(ui::Text* text);

private:
    void OnWokerChoose(Npc_Woker* woker);
    void RefreshPrices();
    int listener_ = 0;
};

}  // namespace mm
