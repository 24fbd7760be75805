/*
 * Runs the worker hire screen as one pricing loop. The period toggles, the slider and the step
 * buttons lead to OnSalarySliderChange, which alone works out the prices and writes them to
 * onUseCash and onUseSan. OnOderBtn charges exactly those two stored numbers, so what is paid is
 * what was last shown. TakeWokerInfo must have set onSetWokerCost before a price means anything,
 * and it is reached both from the OnWokerChoose message and from ShowUI. ShowUI and HideUI are a
 * pair that takes and gives back the player's movement.
 */
#include "customers/UI_BuyWoker.h"

#include <cmath>
#include <string>

#include "customers/Npc_Woker.h"
#include "data/DataManager.h"
#include "data/GameDefine.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/tween/Tween.h"
#include "host/ui/Button.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "shopfloor/PBehaviour.h"

namespace mm {
namespace {

constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void UI_BuyWoker::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::HireWorker;
    uiType->showMode = E_ShowUIMode::不处理;
    uiType->uiRootType = E_UIRootType::置顶;
}

void UI_BuyWoker::UIInit() {
    GameObject* root = gameObject();
    t_Position.Reset(GameTool::FindTheChildComponent<ui::Text>(root, PositionTextName));
    t_CashCount.Reset(GameTool::FindTheChildComponent<ui::Text>(root, CashTextName));
    t_SanCount.Reset(GameTool::FindTheChildComponent<ui::Text>(root, SanTextName));
    t_Salary.Reset(GameTool::FindTheChildComponent<ui::Text>(root, SalaryTextName));
    rt_TextGroup.Reset(GameTool::FindTheChildComponent<ui::RectTransform>(root, PriceGroupName));
    sliderCostValue.Reset(GameTool::FindTheChildComponent<ui::Slider>(root, SliderName));
    // The listeners hold a Handle instead of this and resolve it at each event, so one that fires
    // after the screen is gone does nothing.
    const Handle<UI_BuyWoker> self(this);
    auto button = [&](const char* name, auto fn) {
        if (auto* b = GameTool::FindTheChildComponent<ui::Button>(root, name))
            b->onClick.AddListener([self, fn] {
                if (UI_BuyWoker* s = self.Get()) fn(s);
            });
    };
    button(CloseButtonName, [](UI_BuyWoker* s) { s->HideThis(); });
    button(HireButtonName, [](UI_BuyWoker* s) { s->OnOderBtn(); });
    button(AddButtonName, [](UI_BuyWoker* s) { s->MoveSalary(woker::SalaryStep); });
    button(SubButtonName, [](UI_BuyWoker* s) { s->MoveSalary(-woker::SalaryStep); });
    // The period toggles in their order under the screen.
    periodToggles.clear();
    for (ui::Toggle* t : root->GetComponentsInChildren<ui::Toggle>(true)) {
        // The index is the list size before the toggle is appended. It must match the position in
        // wokerDay and wokerDayDiscount, so the order of the toggles in the layout decides which
        // period each one selects.
        const int index = static_cast<int>(periodToggles.size());
        periodToggles.emplace_back(t);
        t->onValueChanged.AddListener([self, index](bool on) {
            // Switching period also reports the toggle that goes off; only the one going on may
            // choose the day.
            if (UI_BuyWoker* s = self.Get(); s && on) s->ChooseDay(index);
        });
    }
    if (ui::Slider* slider = sliderCostValue.Get())
        slider->onValueChanged.AddListener([self](float v) {
            if (UI_BuyWoker* s = self.Get()) s->OnSalarySliderChange(v);
        });
    BaseUI::UIInit();
}

void UI_BuyWoker::AddMessageListener() {
    EventDispatcher::AddListener(E_MessageType::OnWokerChoose, this, &UI_BuyWoker::OnWokerChoose);
}

void UI_BuyWoker::RemoveMessageListener() {
    EventDispatcher::RemoveListener(E_MessageType::OnWokerChoose, this, &UI_BuyWoker::OnWokerChoose);
}

// Handles a worker picked while this screen is already listening; ShowUI covers the pick that came
// before.
void UI_BuyWoker::OnWokerChoose(Npc_Woker* woker) {
    TakeWokerInfo(woker);
}

// Brings the screen in line with the current state: worker first, then toggles, then prices. The
// toggles are set without notification so that showing the stored period does not run ChooseDay
// for it.
void UI_BuyWoker::ShowUI() {
    BaseUI::ShowUI();
    if (PBehaviour* player = GameDefine::p_Control.Get()) player->CanMove(false);
    // A screen built after the tap has not heard of the worker yet.
    if (Npc_Woker* chosen = Npc_Woker::LastChosen(); chosen && chosen != onChooseWoker.Get())
        TakeWokerInfo(chosen);
    // The period shown is the one chosen.
    for (std::size_t i = 0; i < periodToggles.size() && i < wokerDay.size(); ++i)
        if (ui::Toggle* t = periodToggles[i].Get()) t->SetIsOnWithoutNotify(wokerDay[i] == onChooseDay);
    RefreshPrices();
}

void UI_BuyWoker::HideUI() {
    BaseUI::HideUI();
    if (PBehaviour* player = GameDefine::p_Control.Get()) player->CanMove(true);
}

// Draws a salary when the worker differs from the one held or when nothing has been drawn yet
// (-1). Calling it again for the worker already held keeps both the drawn salary and the slider
// position.
void UI_BuyWoker::TakeWokerInfo(Npc_Woker* _woker) {
    if (!_woker) return;
    if (_woker != onChooseWoker.Get() || onSetWokerCost < 0) {
        onSetWokerCost = woker::DrawSalary(defaultWokerCost, wokerCostWeights);
        onChooseWoker.Reset(_woker);
        if (ui::Slider* slider = sliderCostValue.Get()) {
            // The range depends on the salary just drawn, so the draw has to come first. With a
            // full salary of 250 and the range of 100, the slider runs from 150 to 250. The start
            // value is set silently because RefreshPrices below does the pricing once.
            slider->SetRange(static_cast<float>(onSetWokerCost - woker::SalaryRange),
                             static_cast<float>(onSetWokerCost));
            slider->SetValueWithoutNotify(static_cast<float>(onSetWokerCost - woker::SalaryStart));
        }
    }
    RefreshPrices();
}

void UI_BuyWoker::ChooseDay(int index) {
    // One index reads two lists, so it must fit both. With the default lists, index 1 gives 7 days
    // and the 7 % discount.
    if (index < 0 || index >= static_cast<int>(wokerDay.size()) ||
        index >= static_cast<int>(wokerDayDiscount.size()))
        return;
    onChooseDay = wokerDay[static_cast<std::size_t>(index)];
    onUseDiscount = wokerDayDiscount[static_cast<std::size_t>(index)];
    RefreshPrices();
}

void UI_BuyWoker::RefreshPrices() {
    // Runs the slider's own handler with its present value, so a new period or worker is priced
    // even though the slider has not moved.
    if (ui::Slider* slider = sliderCostValue.Get()) OnSalarySliderChange(slider->value());
}

void UI_BuyWoker::MoveSalary(int delta) {
    // Goes through SetValue with notification, so the slider's listener does the snapping and
    // pricing and nothing needs refreshing here.
    if (ui::Slider* slider = sliderCostValue.Get())
        slider->SetValue(slider->value() + static_cast<float>(delta));
}

// Snapping writes back to the slider, which calls this handler again; isUpdatingSlider makes that
// inner call return at once. For example, a drag to 183.2 snaps to 185, the slider is moved to
// 185, the nested call is dropped, and the outer call goes on to price 185.
void UI_BuyWoker::OnSalarySliderChange(float value) {
    if (isUpdatingSlider) return;
    isUpdatingSlider = true;
    const int salary = woker::SnapSalary(value);
    if (ui::Slider* slider = sliderCostValue.Get();
        slider && std::fabs(slider->value() - static_cast<float>(salary)) > 0.01f)
        slider->SetValue(static_cast<float>(salary));
    const woker::Price price = woker::PriceFor(onSetWokerCost, salary, onChooseDay, onUseDiscount);
    onUseCash = price.cash;
    onUseSan = price.san;
    if (ui::Text* t = t_CashCount.Get()) t->SetText(std::to_string(onUseCash));
    if (ui::Text* t = t_SanCount.Get()) t->SetText(std::to_string(onUseSan));
    if (ui::Text* t = t_Salary.Get()) t->SetText(std::to_string(salary));
    // The new numbers can be wider or narrower than the old ones, so the group is laid out again
    // at once.
    if (ui::RectTransform* group = rt_TextGroup.Get())
        ui::LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    isUpdatingSlider = false;
}

void UI_BuyWoker::FlashPrice(ui::Text* text) {
    if (!text) return;
    ui::RectTransform* rect = text->rectTransform();
    // The colour fade lasts longer than the shake, so both are checked: between 0.6 and 1 s only
    // the fade still runs. Repeated presses therefore never stack tweens on the same text.
    if (Tween::IsTweening(text) || (rect && Tween::IsTweening(rect))) return;
    text->SetColor(Red);
    // InQuart keeps the text red for most of the time: halfway through, the fade has covered only
    // 0.5^4, about 6 % of the way to white.
    Tween::Color(text, White, FlashSeconds).SetEase(Ease::InQuart);
    if (rect)
        Tween::ShakeAnchorPos(rect, ShakeSeconds, {ShakeStrength, ShakeStrength}, ShakeVibrato,
                              ShakeRandomness, true);
}

void UI_BuyWoker::OnOderBtn() {
    Npc_Woker* worker = onChooseWoker.Get();
    // Nobody to hire (gone, or hired meanwhile): nothing is paid.
    if (!worker || worker->hasJob) {
        HideThis();
        return;
    }
    // The result is remembered instead of returning at once, so that when both prices are too high
    // both of them flash. Having exactly the price is enough.
    const bool sanShort = DataManager::GetCurrentEnergy() < onUseSan;
    if (sanShort) FlashPrice(t_SanCount.Get());
    if (DataManager::GetCurrentMoney() < static_cast<float>(onUseCash)) {
        FlashPrice(t_CashCount.Get());
        return;
    }
    if (sanShort) return;
    // Both balances have been checked by now, so one price is never taken without the other.
    DataManager::AddMoney(-static_cast<float>(onUseCash), PayScene, "");
    DataManager::AddEnergy(-onUseSan, PayScene, "");
    worker->BeingHired(static_cast<float>(woker::HireTime(onChooseDay)));
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(HiredTip));
    HideThis();
}

}  // namespace mm
