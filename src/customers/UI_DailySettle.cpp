/*
 * Settles a finished day on screen and keeps the result recoverable until the player closes it.
 * ShowUI first fixes the figures through TakeTheDayFigures, then starts CountUp, which reads only
 * that copy plus the current balance. The stored record under PendingKey links two runs: it is
 * written when the figures are taken, found by OnUIStateChange at the next start if the screen was
 * never closed, and deleted by HideUI. HideUI also announces the new day, so every way of closing
 * has to pass through it.
 */
#include "customers/UI_DailySettle.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "data/TimeMangaer.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizeString.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/tween/Tween.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

using json = nlohmann::json;

std::string Format(float value, bool smallNum) {
    // Large enough for any finite float: a sign, up to 39 digits, a point, two decimals and the
    // terminator make 44 characters.
    char text[48];
    std::snprintf(text, sizeof text, smallNum ? "%.2f" : "%.0f", static_cast<double>(value));
    // "-0.00" reads as a loss where there is none.
    if (text[0] == '-' && std::fabs(value) < (smallNum ? 0.005f : 0.5f)) return text + 1;
    return text;
}

template <class T>
T* FindIn(const GameObject* root, std::string_view name) {
    return GameTool::FindTheChildComponent<T>(root, name);
}

}  // namespace

// --- the record ---

std::string DailySettleData::ToJson() const {
    // The ordered variant writes the keys in the order they are added here. A figure that is not
    // finite would be written as null, which FromJson rejects.
    nlohmann::ordered_json j;
    j["day"] = day;
    j["customers"] = customers;
    j["income"] = income;
    j["itemCost"] = itemCost;
    j["otherCost"] = otherCost;
    return j.dump();
}

bool DailySettleData::FromJson(const std::string& text, DailySettleData& out) {
    // With exceptions turned off, broken text gives a discarded value, which is not an object and
    // so fails the next check.
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    DailySettleData data;
    // A missing key or a value with a fraction part, even 3.0, makes the record invalid.
    const auto integer = [&j](const char* key, int& into) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        into = it->get<int>();
        return true;
    };
    // Whole numbers are accepted too, so an income stored as 12 reads as 12.0.
    const auto number = [&j](const char* key, float& into) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number() || !std::isfinite(it->get<double>())) return false;
        into = it->get<float>();
        return true;
    };
    if (!integer("day", data.day) || !integer("customers", data.customers) || !number("income", data.income) ||
        !number("itemCost", data.itemCost) || !number("otherCost", data.otherCost))
        return false;
    // Everything was read into a local record, so a failure halfway leaves out as it was.
    out = data;
    return true;
}

// --- BaseUI ---

void UI_DailySettle::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::DailyCounter;
    uiType->showMode = E_ShowUIMode::不处理;
    uiType->uiRootType = E_UIRootType::置顶;
    needReport = true;
}

void UI_DailySettle::UIInit() {
    GameObject* root = gameObject();
    backBtn.Reset(FindIn<ui::Button>(root, BackButtonName));
    b_moreProfit.Reset(FindIn<ui::Button>(root, MoreProfitButtonName));
    customers.Reset(FindIn<ui::Text>(root, CustomersTextName));
    income.Reset(FindIn<ui::Text>(root, IncomeTextName));
    suppiyCost.Reset(FindIn<ui::Text>(root, SuppiyCostTextName));
    otherCops.Reset(FindIn<ui::Text>(root, OtherCopsTextName));
    profit.Reset(FindIn<ui::Text>(root, ProfitTextName));
    blance.Reset(FindIn<ui::Text>(root, BlanceTextName));
    ls_Days.Reset(FindIn<LocalizeString>(root, DaysTitleName));

    const Handle<UI_DailySettle> self(this);
    if (ui::Button* back = backBtn.Get())
        back->onClick.AddListener([self] {
            if (UI_DailySettle* screen = self.Get()) screen->HideThis();
        });
    if (ui::Button* more = b_moreProfit.Get())
        more->onClick.AddListener([self] {
            if (UI_DailySettle* screen = self.Get()) screen->OnBtnMoreProfit();
        });
    // Gives the title a number before the first count-up fills in the day.
    if (LocalizeString* title = ls_Days.Get()) title->SetArgument(0, 0);
    BaseUI::UIInit();
}

void UI_DailySettle::AddMessageListener() {
    EventDispatcher::AddListener(E_MessageType::OnUIStateChange, this, &UI_DailySettle::OnUIStateChange);
}

void UI_DailySettle::RemoveMessageListener() {
    EventDispatcher::RemoveListener(E_MessageType::OnUIStateChange, this, &UI_DailySettle::OnUIStateChange);
}

void UI_DailySettle::OnUIStateChange(bool shown, BaseUI* screen) {
    // Only the first showing of the HUD counts. ShowUI sets the same flag, so a record written by
    // a settlement in this run is not mistaken for one left over from an earlier run.
    if (resumeChecked || !shown || !screen || screen->UiID() != E_UiId::HUD) return;
    resumeChecked = true;
    if (!GameTool::HasKey(PendingKey)) return;
    if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::DailyCounter);
}

// The record is reused only if its day equals the clock's. If the clock reads 5 and the stored
// record says 5, the totals were already zeroed and the copy is the only source; when the clock
// later reaches 6, a record for day 5 no longer matches and is replaced.
void UI_DailySettle::TakeTheDayFigures() {
    const TimeMangaer* clock = TimeMangaer::Instance();
    const int day = clock ? clock->GameDay() : 0;
    DailySettleData pending;
    if (GameTool::HasKey(PendingKey) &&
        DailySettleData::FromJson(GameTool::GetString(PendingKey), pending) && pending.day == day) {
        // The day change already happened in a run that ended on this screen: show its figures again.
        figures = pending;
        return;
    }
    // The totals must be read before RestVlueData clears them, and the record must be set before
    // Save so that one flush holds both.
    figures = DailySettleData{day, DataManager::CustomersNum(), DataManager::Income(), DataManager::ItemCost(),
                              DataManager::OtherCost()};
    GameTool::SetString(PendingKey, figures.ToJson());
    DataManager::RestVlueData();
    GameTool::Save();
    GameTool::Log("日结：第" + std::to_string(day) + "天的数据已结算并清零");
}

void UI_DailySettle::ShowUI() {
    resumeChecked = true;
    // Has to run before CountUp starts, which takes its numbers from figures.
    TakeTheDayFigures();
    BaseUI::ShowUI();
    transform()->SetAsLastSibling();
    counted = false;
    StartRoutine(CountUp());
}

// The record is removed and flushed before the new day is announced, so a run that ends during the
// announcement does not show the report again.
void UI_DailySettle::HideUI() {
    BaseUI::HideUI();
    // The figures have been seen: the next start has nothing to show again.
    GameTool::DeleteKey(PendingKey);
    GameTool::Save();
    // A listener with a different argument type is logged instead of stopping the close, so the
    // tutorial step below still happens.
    try {
        EventDispatcher::TriggerEvent(E_MessageType::OneDayChange, 1);
    } catch (const EventTypeMismatch& e) {
        GameTool::LogError(std::string_view(e.what()));
    }
    // The tutorial's day is over: the five-customer mission comes next.
    if (TutorialLink::RunningAt(TutorialEndDayStep)) TutorialLink::GoTo(TutorialCounterMissionStep);
}

// --- the count-up ---

void UI_DailySettle::SetTextInfo(ui::Text* beSetTxt, float value, bool needSmallNum, bool needDoColor) {
    // Ends any tween still running on this text, then counts from 0 again. Colour starts at white
    // and turns to the positive one only above 0, so a figure of exactly 0 takes the negative
    // colour.
    if (!beSetTxt) return;
    Tween::Kill(beSetTxt);
    if (needDoColor) {
        beSetTxt->SetColor(glm::vec4(1.0f));
        Tween::Color(beSetTxt, value > 0.0f ? positiveColour : negativeColour, FigureColourSeconds);
    }
    const Handle<ui::Text> text(beSetTxt);
    // The text is also the tween's target, which is how the Kill above finds it. With OutQuart
    // most of the count comes early: a value of 200 already reads about 187.50 after 0.4 s.
    Tween::Number(
        0.0f, value, FigureCountSeconds,
        [text, needSmallNum](float v) {
            if (ui::Text* t = text.Get()) t->SetText(Format(v, needSmallNum));
        },
        beSetTxt)
        .SetEase(Ease::OutQuart);
}

// Plays the report in order, starting a figure every 0.3 s while each one counts for 0.8 s, so
// neighbouring figures overlap. The button bar appears after about 1.65 s (0.15 + 5 × 0.3), until
// when the screen cannot be left with the back button.
Routine UI_DailySettle::CountUp() {
    GameObject* bar = nullptr;
    if (ui::Button* back = backBtn.Get())
        if (Transform* parent = back->transform()->Parent()) bar = parent->gameObject();
    if (bar) bar->SetActive(false);
    if (ui::Button* more = b_moreProfit.Get()) more->gameObject()->SetActive(false);
    // Clears what an earlier opening left, so old figures are not seen while waiting for their
    // turn.
    for (ui::Text* t : {customers.Get(), income.Get(), suppiyCost.Get(), otherCops.Get(), profit.Get(), blance.Get()})
        if (t) t->SetText("");

    if (LocalizeString* title = ls_Days.Get()) {
        const Handle<LocalizeString> ls(title);
        Tween::Number(
            0.0f, static_cast<float>(figures.day), DayCountSeconds,
            [ls](float v) {
                // The cast cuts off the fraction, so the title reaches the real day number only at
                // the end of the count.
                if (LocalizeString* l = ls.Get()) l->SetArgument(0, static_cast<int>(v));
            },
            title)
            .SetEase(Ease::Linear);
    }
    co_await WaitSeconds{AfterTitleSeconds};
    co_await WaitFrame{};

    SetTextInfo(customers.Get(), static_cast<float>(figures.customers), false, false);
    co_await WaitSeconds{BetweenFiguresSeconds};
    SetTextInfo(income.Get(), figures.income, true, true);
    co_await WaitSeconds{BetweenFiguresSeconds};
    SetTextInfo(suppiyCost.Get(), figures.itemCost, true, true);
    co_await WaitSeconds{BetweenFiguresSeconds};
    SetTextInfo(otherCops.Get(), figures.otherCost, true, true);
    co_await WaitSeconds{BetweenFiguresSeconds};
    // Profit adds the costs as signed numbers: 300 income with costs of -120 and -50 gives 130. It
    // is set before the bonus button can appear, because the payout is worked out from it.
    currentProfit = figures.Profit();
    SetTextInfo(profit.Get(), currentProfit, true, true);
    co_await WaitSeconds{BetweenFiguresSeconds};

    if (ui::Button* more = b_moreProfit.Get()) more->gameObject()->SetActive(currentProfit > 0.0f);
    if (bar) bar->SetActive(true);
    // The balance is read now and is not part of the record, so a report shown again after a
    // restart gives the money held at that moment.
    SetTextInfo(blance.Get(), DataManager::GetCurrentMoney(), true, true);
    // As long as one figure's count, so the balance has finished before counted is set.
    co_await WaitSeconds{AfterBalanceSeconds};
    // The day's totals were zeroed when the screen opened, together with the clock's move.
    counted = true;
}

// --- the bonus ---

void UI_DailySettle::OnBtnMoreProfit() {
    // The video's callback can come much later, so the screen is held by handle and looked up
    // again then; if it is gone, nothing is paid.
    const Handle<UI_DailySettle> self(this);
    GameTool::ShowRewordAD(BonusVideoScene, [self] {
        UI_DailySettle* screen = self.Get();
        if (!screen) return;
        // Hidden before the payout so that the bonus cannot be requested a second time from this
        // report.
        if (ui::Button* more = screen->b_moreProfit.Get()) more->gameObject()->SetActive(false);
        // A profit of 130 pays 26. The sign is checked again here, so a loss never turns into a
        // deduction.
        if (screen->currentProfit > 0.0f)
            DataManager::AddMoney(screen->currentProfit * BonusShare, BonusMoneyScene, "");
        screen->HideThis();
    });
}

}  // namespace mm
