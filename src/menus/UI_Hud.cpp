/*
 * Draws the player's level, money, energy, experience, clock and day, shows tips and day prompts,
 * and opens other screens from its buttons. UIInit finds the widgets by name first, since its
 * later steps use those handles. After that, values arrive through dispatcher events, Update runs
 * the tips, energy countdown and box reward cycle, and the SlowUpdate routine polls the clock,
 * deliveries and tutorial hand. The tip queue, box timers and the pair currentMoney and
 * targetMoney carry state between frames. Delayed callbacks reach the HUD through a handle,
 * because it may be gone when they run.
 */
#include "menus/UI_Hud.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "data/DataManager.h"
#include "data/TimeMangaer.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "framework/LocalizeString.h"
#include "framework/UIManager.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/AppChannel.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"
#include "progression/TaskType.h"

namespace mm {
namespace {

// The shop computer's offers page.
constexpr int OffersPage = 3;
// Space between the drawn amount and the floating change.
constexpr float MoneyChangeGap = 18.0f;

// Formats with two decimals and drops the sign of a loss that rounds to nothing: -0.004 prints as
// "-0.00" and comes back as "0.00", while -0.25 stays "-0.25".
std::string F2(float value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    // "-0.00" reads as a loss where there is none.
    if (text[0] == '-' && std::fabs(value) < 0.005f) return text + 1;
    return text;
}

// Turns an EventTypeMismatch into a log line, so the button handler that raised the event still
// returns normally. Other exceptions pass through.
template <class... A>
void Raise(E_MessageType type, const A&... args) {
    try {
        EventDispatcher::TriggerEvent(type, args...);
    } catch (const EventTypeMismatch& e) {
        GameTool::LogError(std::string_view(e.what()));
    }
}

template <class T>
T* FindIn(const GameObject* root, std::string_view name) {
    return GameTool::FindTheChildComponent<T>(root, name);
}

// Anchors and pivot go first because size delta and anchored position are measured against them.
// Both pointers are used without a check.
void CopyRect(const ui::RectTransform* from, ui::RectTransform* to) {
    to->SetAnchors(from->anchorMin(), from->anchorMax());
    to->SetPivot(from->pivot());
    to->SetSizeDelta(from->sizeDelta());
    to->SetAnchoredPosition(from->anchoredPosition());
}

}  // namespace

// --- BaseUI ---

void UI_Hud::InitUiInfo() {
    // The base runs first, so the id and root type set below are the values that remain.
    BaseUI::InitUiInfo();
    uiId = E_UiId::HUD;
    uiType->uiRootType = E_UIRootType::置顶;
}

// Looks widgets up by object name, so renaming one in the layout breaks its link here. A widget
// that is not found leaves its handle empty, and the code using it skips that part.
void UI_Hud::FindWidgets() {
    GameObject* root = gameObject();
    levelLocalString.Reset(FindIn<LocalizeString>(root, LevelTextName));
    dayCountLocalString.Reset(FindIn<LocalizeString>(root, DayTextName));
    b_Setting.Reset(FindIn<ui::Button>(root, SettingButtonName));
    b_Task.Reset(FindIn<ui::Button>(root, TaskButtonName));
    b_Sidebar.Reset(FindIn<ui::Button>(root, SidebarButtonName));
    b_Record.Reset(FindIn<ui::Button>(root, RecordButtonName));
    b_BoxReward.Reset(FindIn<ui::Button>(root, BoxRewardButtonName));
    i_Record.Reset(FindIn<ui::Image>(root, RecordIconName));
    t_Sanity.Reset(FindIn<ui::Text>(root, SanityTextName));
    t_SanityCD.Reset(FindIn<ui::Text>(root, SanityCDTextName));
    t_Money.Reset(FindIn<ui::Text>(root, MoneyTextName));
    t_Time.Reset(FindIn<ui::Text>(root, TimeTextName));
    if (Transform* t = GameTool::FindTheChild(root, MoneyChangeName)) obj_MoneyChange.Reset(t->gameObject());
    if (ui::Button* box = b_BoxReward.Get()) obj_BoxReward.Reset(box->gameObject());
    s_Exp.Reset(FindIn<ui::Slider>(root, ExpSliderName));
    goodsDeliveryInfo.Reset(GameTool::FindTheChild(root, GoodsDeliveryInfoName));
    t_TipsInfoRoot.Reset(FindIn<ui::RectTransform>(root, TipsRootName));
    t_TipsText.Reset(FindIn<ui::Text>(root, TipsTextName));
    t_DaysTipsRoot.Reset(FindIn<ui::RectTransform>(root, DaysTipsRootName));
    t_SecondLayoutRoot.Reset(FindIn<ui::RectTransform>(root, SecondLayoutRootName));
    t_ThirdLayoutRoot.Reset(FindIn<ui::RectTransform>(root, ThirdLayoutRootName));
    // The delivery widget has a tutorial hand of the same name: take the one on the next-day button.
    const Transform* nextDay = GameTool::FindTheChild(root, NextDayButtonName);
    // The search starts at the next-day button and falls back to the whole HUD only when that
    // button is missing.
    rt_Hand_nextDay.Reset(FindIn<ui::RectTransform>(nextDay ? nextDay->gameObject() : root, NextDayHandName));
}

// Connects a named button to a member function. A layout without the button is accepted, and the
// handle turns a late click into nothing once the HUD is gone.
void UI_Hud::BindButton(const char* name, void (UI_Hud::*handler)()) {
    ui::Button* button = FindIn<ui::Button>(gameObject(), name);
    if (!button) return;
    const Handle<UI_Hud> self(this);
    button->onClick.AddListener([self, handler] {
        if (UI_Hud* hud = self.Get()) (hud->*handler)();
    });
}

void UI_Hud::UIInit() {
    FindWidgets();

    // 1. Buttons.
    if (ui::Button* setting = b_Setting.Get())
        setting->onClick.AddListener([] {
            if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::Setting);
        });
    BindButton(TaskButtonName, &UI_Hud::OnBtnAchiMission);
    BindButton(SidebarButtonName, &UI_Hud::OnBtnSidebar);
    BindButton(RecordButtonName, &UI_Hud::OnBtnRecord);
    BindButton(BoxRewardButtonName, &UI_Hud::OnBtnBoxReward);
    BindButton(ShopButtonName, &UI_Hud::OnButtomShop);
    BindButton(OffersButtonName, &UI_Hud::OnButtomSetShopPage);
    BindButton(NextDayButtonName, &UI_Hud::OnBtnNextDay);
    // The task button's first child is its marker: OnHasTaskComplete switches it on and opening
    // the task screen switches it off, so it starts hidden here.
    if (ui::Button* task = b_Task.Get())
        if (task->transform()->ChildCount() > 0) task->transform()->GetChild(0)->gameObject()->SetActive(false);

    // 2. Recording and sidebar buttons follow what the channel offers.
    UpdateRecordState();
    UpdateSidebarBtnState();

    // 3. The delivery panel's home stays empty until the delivery widget is built under it.
    if (Transform* delivery = goodsDeliveryInfo.Get()) delivery->gameObject()->SetActive(false);

    // 4. Templates and the tip box start hidden.
    if (GameObject* change = obj_MoneyChange.Get()) change->SetActive(false);
    tipsQueue.clear();
    if (ui::RectTransform* tips = t_TipsInfoRoot.Get()) tips->gameObject()->SetActive(false);
    HideDayPrompts();
    if (ui::RectTransform* hand = rt_Hand_nextDay.Get()) hand->gameObject()->SetActive(false);

    // 5. Labels.
    if (LocalizeString* level = levelLocalString.Get()) level->SetArgument(0, DataManager::GetCurrentLevel());
    RefreshDayLabel();
    RefreshClock();

    // 6. The day prompt of the state the day is in.
    if (const TimeMangaer* clock = TimeMangaer::Instance()) {
        // The clock has three states. Night shows prompt 0 and daylight shows none; a time that is
        // neither is the wait before the day starts and shows prompt 1. This restores the prompt
        // when the HUD is built after the change event has passed.
        if (clock->IsNight()) {
            ShowTheDayMenu(0);
        } else if (!clock->IsDaylight()) {
            ShowTheDayMenu(1);
        }
    }

    // 7. Box reward cycle, energy catch-up, events.
    isBoxRewardPanelOpen = false;
    isShowBoxBtn = false;
    boxShowTime = 0.0f;
    boxStayTime = 0.0f;
    SetBoxRewardButtonShown(false);
    DataManager::CheckAndSetEnergyCd();
    // The base set-up comes last, when the widgets and the state that the event handlers work on
    // are ready.
    BaseUI::UIInit();
}

void UI_Hud::ShowUI() {
    BaseUI::ShowUI();
    // The on-screen controls come with the player; a canvas without them has nothing to show.
    if (UIManager* screens = UIManager::Instance(); screens && screens->GetUI(E_UiId::ScreenControl))
        screens->ShowUI(E_UiId::ScreenControl);
    // UIInit fills the level, day and clock but not money, energy or experience; those are drawn
    // only when OnPlayerDataChange receives them.
    DataManager::TriggerEventToUI();
    // Showing the HUD again would otherwise leave the old endless routine running beside the new
    // one.
    if (slowUpdate_.IsRunning()) StopRoutine(slowUpdate_);
    slowUpdate_ = StartRoutine(SlowUpdate());
    transform()->SetAsFirstSibling();
}

// Each registration needs its twin in RemoveMessageListener with the same event and handler, or
// the dispatcher would keep calling a HUD that has been taken down.
void UI_Hud::AddMessageListener() {
    EventDispatcher::AddListener(E_MessageType::OnPlayerDataChange, this, &UI_Hud::OnPlayerDataChange);
    EventDispatcher::AddListener(E_MessageType::ShowTips, this, &UI_Hud::ShowTips);
    EventDispatcher::AddListener(E_MessageType::ShowTipsString, this, &UI_Hud::ShowTipsString);
    EventDispatcher::AddListener(E_MessageType::OneDayChange, this, &UI_Hud::OnOneDayChange);
    EventDispatcher::AddListener(E_MessageType::HasTaskComplete, this, &UI_Hud::OnHasTaskComplete);
    EventDispatcher::AddListener(E_MessageType::BoxRewardGetSuccess, this, &UI_Hud::OnBoxRewardGetSuccess);
    EventDispatcher::AddListener(E_MessageType::OnUIStateChange, this, &UI_Hud::OnUIStateChange);
}

void UI_Hud::RemoveMessageListener() {
    EventDispatcher::RemoveListener(E_MessageType::OnPlayerDataChange, this, &UI_Hud::OnPlayerDataChange);
    EventDispatcher::RemoveListener(E_MessageType::ShowTips, this, &UI_Hud::ShowTips);
    EventDispatcher::RemoveListener(E_MessageType::ShowTipsString, this, &UI_Hud::ShowTipsString);
    EventDispatcher::RemoveListener(E_MessageType::OneDayChange, this, &UI_Hud::OnOneDayChange);
    EventDispatcher::RemoveListener(E_MessageType::HasTaskComplete, this, &UI_Hud::OnHasTaskComplete);
    EventDispatcher::RemoveListener(E_MessageType::BoxRewardGetSuccess, this, &UI_Hud::OnBoxRewardGetSuccess);
    EventDispatcher::RemoveListener(E_MessageType::OnUIStateChange, this, &UI_Hud::OnUIStateChange);
}

// --- each frame ---

void UI_Hud::Update() {
    if (isInit) {
        UpdateDayPrompts();
        // The delivery panel goes with the second group.
        if (const ui::RectTransform* second = t_SecondLayoutRoot.Get(); second && !second->gameObject()->activeSelf())
            if (Transform* delivery = goodsDeliveryInfo.Get(); delivery && delivery->gameObject()->activeSelf())
                delivery->gameObject()->SetActive(false);
        UpdateTips();
    }
    UpdateEnergyCountdown();
    UpdateBoxReward(Engine::Get().deltaTime());
}

// An unset hook counts as step -1, which lies outside the hiding range in UpdateDayPrompts.
int UI_Hud::TutorialStepNow() {
    return tutorialStep ? tutorialStep() : -1;
}

// Switches only the prompts' root, while ShowTheDayMenu chooses the child. After HideDayPrompts
// this may switch the root on again, but both prompts stay invisible because their own objects are
// off.
void UI_Hud::UpdateDayPrompts() {
    ui::RectTransform* prompts = t_DaysTipsRoot.Get();
    const TimeMangaer* clock = TimeMangaer::Instance();
    if (!prompts || !clock) return;
    const bool settling = isPlayerSettling && isPlayerSettling();
    bool shown = !clock->IsDaylight() && !settling && !clock->IsPause();
    const int step = TutorialStepNow();
    // Tutorial steps 0 to LastStepWithoutDayPrompts hide the prompts; step -1, meaning no
    // tutorial, fails the first test and leaves them as they are.
    if (step >= 0 && step <= LastStepWithoutDayPrompts) shown = false;
    if (prompts->gameObject()->activeSelf() != shown) prompts->gameObject()->SetActive(shown);
}

// Shows one tip at a time. The text stays at the front of the queue while it is displayed, so
// QueueTip can refuse a repeat, and tipShowing blocks the next tip until the closing animation has
// ended.
void UI_Hud::UpdateTips() {
    ui::RectTransform* box = t_TipsInfoRoot.Get();
    if (!box || tipShowing || tipsQueue.empty()) return;
    tipShowing = true;
    if (ui::Text* text = t_TipsText.Get()) text->SetText(tipsQueue.front());
    box->gameObject()->SetActive(true);
    // The box is laid out for the new text at once, so it does not open at the size of the
    // previous tip.
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    Transform* t = box->transform();
    Tween::Kill(t);
    t->SetLocalScale(glm::vec3(0.0f));
    Tween::Scale(t, 1.0f, TipShowSeconds).SetEase(Ease::OutBack);
    const Handle<UI_Hud> self(this);
    // The delay counts from the moment the tip appears, so TipSeconds includes the opening
    // animation. Once the text is popped, the same tip may be queued again even while the box is
    // still closing.
    Tween::DelayedCall(
        TipSeconds,
        [self] {
            UI_Hud* hud = self.Get();
            if (!hud) return;
            if (!hud->tipsQueue.empty()) hud->tipsQueue.pop_front();
            ui::RectTransform* tips = hud->t_TipsInfoRoot.Get();
            if (!tips) {
                // Without a box there is no closing animation to clear the flag, and leaving it
                // set would block later tips.
                hud->tipShowing = false;
                return;
            }
            Tween::Scale(tips->transform(), 0.0f, TipHideSeconds).SetEase(Ease::InBack).OnComplete([self] {
                UI_Hud* owner = self.Get();
                if (!owner) return;
                if (ui::RectTransform* r = owner->t_TipsInfoRoot.Get()) r->gameObject()->SetActive(false);
                owner->tipShowing = false;
            });
        },
        this);
}

// Works only while the countdown text is active, which the energy event in OnPlayerDataChange
// decides. A negative value means the countdown is over: the text hides and DataManager settles
// the energy.
void UI_Hud::UpdateEnergyCountdown() {
    ui::Text* countdown = t_SanityCD.Get();
    if (!countdown || !countdown->gameObject()->activeSelf()) return;
    const long long seconds = DataManager::GetEnergyCd();
    if (seconds < 0) {
        countdown->gameObject()->SetActive(false);
        shownEnergyCd = -1;
        DataManager::CheckAndSetEnergyCd();
        return;
    }
    // Rewrites the text only when the second changes, not each frame. The resting value -1 never
    // equals a valid countdown, so the first second of a new one is drawn.
    if (seconds == shownEnergyCd) return;
    shownEnergyCd = seconds;
    countdown->SetText(EnergyCountdownText(seconds));
}

// Alternates between waiting for boxShowTimeSpace and offering the button for maxBoxStayTime. An
// open shop hides the button but both timers run on, so an offer can expire unseen; an open reward
// panel freezes the cycle before either timer moves.
void UI_Hud::UpdateBoxReward(float dt) {
    if (onShopUIShow) SetBoxRewardButtonShown(false);
    if (isBoxRewardPanelOpen) return;
    if (isShowBoxBtn) {
        if (!onShopUIShow) SetBoxRewardButtonShown(true);
        boxStayTime += dt;
        if (boxStayTime > maxBoxStayTime) {
            isShowBoxBtn = false;
            boxStayTime = 0.0f;
            boxShowTime = 0.0f;
            SetBoxRewardButtonShown(false);
        }
        return;
    }
    boxShowTime += dt;
    if (boxShowTime > boxShowTimeSpace) {
        isShowBoxBtn = true;
        boxShowTime = 0.0f;
        boxStayTime = 0.0f;
        if (!onShopUIShow) SetBoxRewardButtonShown(true);
    }
}

// Called each frame, so it touches the object only when its state really changes.
void UI_Hud::SetBoxRewardButtonShown(bool shown) {
    GameObject* box = obj_BoxReward.Get();
    if (box && box->activeSelf() != shown) box->SetActive(shown);
}

// Repeats work that need not run each frame, with the first pass at once and then one per
// SlowUpdateSeconds. It has no end of its own, and ShowUI stops the previous run before starting
// another.
Routine UI_Hud::SlowUpdate() {
    while (true) {
        RefreshClock();
        const ui::RectTransform* second = t_SecondLayoutRoot.Get();
        Transform* delivery = goodsDeliveryInfo.Get();
        // An unset hook counts as no deliveries. The panel is only switched on here;
        // UpdateDayPrompts has no part in it, and Update hides it together with the second group.
        if (hasQueuedDeliveries && hasQueuedDeliveries() && delivery && !delivery->gameObject()->activeSelf() &&
            second && second->gameObject()->activeSelf())
            delivery->gameObject()->SetActive(true);
        if (ui::RectTransform* hand = rt_Hand_nextDay.Get()) {
            const bool pointing = TutorialStepNow() == EndOfDayTutorialStep;
            if (hand->gameObject()->activeSelf() != pointing) hand->gameObject()->SetActive(pointing);
        }
        co_await WaitSeconds{SlowUpdateSeconds};
    }
}

void UI_Hud::RefreshClock() {
    ui::Text* time = t_Time.Get();
    const TimeMangaer* clock = TimeMangaer::Instance();
    if (time && clock) time->SetText(ClockText(clock->Hours(), clock->Minutes()));
}

void UI_Hud::RefreshDayLabel() {
    LocalizeString* day = dayCountLocalString.Get();
    const TimeMangaer* clock = TimeMangaer::Instance();
    // The player counts days from 1; the game counts them from 0.
    if (day && clock) day->SetArgument(0, clock->GameDay() + 1);
}

// --- texts ---

std::string UI_Hud::EnergyCountdownText(long long seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return text;
}

// Hours may carry the half of the day after a comma, which moves behind the minutes: "09,PM" with
// 5 gives "09:05PM". Without a comma, "14" with 5 gives "14:05".
std::string UI_Hud::ClockText(const std::string& hours, int minutes) {
    const std::size_t comma = hours.find(',');
    const std::string hour = comma == std::string::npos ? hours : hours.substr(0, comma);
    const std::string half = comma == std::string::npos ? "" : hours.substr(comma + 1);
    char text[16];
    std::snprintf(text, sizeof text, ":%02d", minutes);
    return hour + text + half;
}

// --- player data ---

void UI_Hud::OnPlayerDataChange(const InforData& data) {
    switch (data.type) {
        case E_InforDataType::Level:
            if (LocalizeString* level = levelLocalString.Get()) level->SetArgument(0, static_cast<int>(data.value));
            if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::LevelUp);
            break;
        case E_InforDataType::Money:
            RefreshMoneyText(data.value);
            break;
        case E_InforDataType::San: {
            if (ui::Text* energy = t_Sanity.Get()) energy->SetText(std::to_string(static_cast<int>(data.value)));
            if (ui::Text* countdown = t_SanityCD.Get()) {
                // The countdown shows only below MaxEnergy, compared in whole points. Reaching the
                // maximum also resets shownEnergyCd, so that the next countdown draws its first
                // value even if it equals the last one shown.
                const bool below = static_cast<int>(data.value) < DataManager::MaxEnergy;
                if (countdown->gameObject()->activeSelf() != below) countdown->gameObject()->SetActive(below);
                if (!below) shownEnergyCd = -1;
            }
            break;
        }
        case E_InforDataType::Exp:
            // Set without notifying, so listeners on the slider do not take a data update for a
            // drag by the player.
            if (ui::Slider* exp = s_Exp.Get()) exp->SetValueWithoutNotify(data.value);
            break;
    }
}

void UI_Hud::RefreshMoneyText(float count) {
    ui::Text* money = t_Money.Get();
    // Stored before either path below, because a floating change still under way reads targetMoney
    // when it completes.
    targetMoney = count;
    const float diff = count - currentMoney;
    // A difference within the threshold is drawn at once. The running count has to be killed
    // first, or its next step would overwrite the new text with an old value.
    if (std::fabs(diff) <= MoneyChangeThreshold) {
        moneyCount.Kill();
        currentMoney = count;
        if (money) money->SetText(F2(count));
        return;
    }
    const Handle<UI_Hud> self(this);
    MoneyChangeAni(diff, [self] {
        UI_Hud* hud = self.Get();
        if (!hud) return;
        // Counts to the latest amount asked for: a change that arrived meanwhile is not lost.
        hud->moneyCount.Kill();
        // Each step writes currentMoney, so a count that is cut short continues from the amount on
        // the screen. If 100 is counting to 200 and is stopped at 150 by a new target of 300, the
        // next count runs from 150 to 300.
        hud->moneyCount = Tween::Number(
                              hud->currentMoney, hud->targetMoney, MoneyCountSeconds,
                              [self](float value) {
                                  UI_Hud* owner = self.Get();
                                  if (!owner) return;
                                  owner->currentMoney = value;
                                  if (ui::Text* text = owner->t_Money.Get()) text->SetText(F2(value));
                              },
                              hud)
                              .SetEase(Ease::InQuart);
    });
}

// Rebuilds the hidden template piece by piece: the root, its box and the text in the box. A
// missing piece ends the copy there, and callers must cope with a partial one. A property newly
// used by the template has to be copied here too, or the floating text will lack it.
GameObject* UI_Hud::CopyMoneyChange() const {
    const GameObject* source = obj_MoneyChange.Get();
    if (!source) return nullptr;
    GameObject* copy = GameObject::Create(source->name(), gameObject());
    auto* rect = copy->AddComponent<ui::RectTransform>();
    if (const auto* from = source->GetComponent<ui::RectTransform>()) CopyRect(from, rect);
    // The copy floats over other widgets, so it must not take their clicks; the image and the text
    // switch off their raycast target for the same reason.
    copy->AddComponent<ui::CanvasGroup>()->SetBlocksRaycasts(false);
    const Transform* sourceBox = source->transform()->Find(MoneyChangeBoxName);
    if (!sourceBox) return copy;
    GameObject* box = GameObject::Create(MoneyChangeBoxName, copy);
    CopyRect(sourceBox->gameObject()->GetComponent<ui::RectTransform>(), box->AddComponent<ui::RectTransform>());
    if (const auto* pill = sourceBox->gameObject()->GetComponent<ui::Image>()) {
        auto* image = box->AddComponent<ui::Image>();
        image->SetColor(pill->color());
        image->SetSprite(pill->sprite());
        image->SetType(pill->type());
        image->SetCornerRadius(pill->cornerRadius());
        image->SetRaycastTarget(false);
    }
    const Transform* sourceText = sourceBox->Find(MoneyChangeTextName);
    if (!sourceText) return copy;
    const auto* from = sourceText->gameObject()->GetComponent<ui::Text>();
    GameObject* label = GameObject::Create(MoneyChangeTextName, box);
    CopyRect(sourceText->gameObject()->GetComponent<ui::RectTransform>(), label->AddComponent<ui::RectTransform>());
    auto* text = label->AddComponent<ui::Text>();
    if (from) {
        text->SetFontSize(from->fontSize());
        text->SetFontStyle(from->fontStyle());
        text->SetAlignment(from->alignment());
        text->SetHorizontalOverflow(from->horizontalOverflow());
        text->SetColor(from->color());
    }
    text->SetRaycastTarget(false);
    return copy;
}

void UI_Hud::MoneyChangeAni(float count, std::function<void()> onComplete) {
    GameObject* copy = CopyMoneyChange();
    if (!copy) {
        // With no template to float, the callback still runs, or the money text would never count
        // to its new amount.
        if (onComplete) onComplete();
        return;
    }
    // Beside the drawn amount: the money text's left edge plus what the digits take.
    auto* rect = copy->GetComponent<ui::RectTransform>();
    if (const ui::Text* money = t_Money.Get()) {
        const ui::Rect moneyRect = money->rectTransform()->CanvasRect();
        const ui::Rect hudRect = transform()->gameObject()->GetComponent<ui::RectTransform>()->CanvasRect();
        // Text wider than its field is limited to the field. With the field 40 from the HUD's left
        // edge and 200 wide, digits of width 90 put the change at 40 + 90 + 18 = 148; digits of
        // width 230 put it at 258.
        const float drawn = std::min(money->preferredWidth(), moneyRect.width);
        // Anchoring to the HUD's lower left corner makes the position below a plain offset from
        // that corner, and the left-middle pivot lets the text grow to the right.
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->SetPivot({0.0f, 0.5f});
        rect->SetAnchoredPosition({moneyRect.xMin() - hudRect.xMin() + drawn + MoneyChangeGap,
                                   moneyRect.center().y - hudRect.yMin()});
    }
    Transform* boxTransform = copy->transform()->Find(MoneyChangeBoxName);
    ui::RectTransform* box = boxTransform ? boxTransform->gameObject()->GetComponent<ui::RectTransform>() : nullptr;
    if (boxTransform)
        if (Transform* label = boxTransform->Find(MoneyChangeTextName))
            if (auto* text = label->gameObject()->GetComponent<ui::Text>()) {
                text->SetText(F2(count));
                text->SetColor(count > 0.0f ? gainColour : spendColour);
            }
    copy->SetActive(true);
    Tween::Fade(copy->GetComponent<ui::CanvasGroup>(), 0.0f, MoneyChangeSeconds).SetEase(Ease::InQuart);
    // A gain starts MoneyChangeTravel lower, rises into place and only then starts the count, as
    // if the money arrived. A spending starts the count at once while the text drops away. Each
    // path has to run onComplete once, including when there is no box to move.
    if (count > 0.0f) {
        if (box) {
            const glm::vec2 place = box->anchoredPosition();
            box->SetAnchoredPosition({place.x, place.y - MoneyChangeTravel});
            Tween::AnchorPosY(box, place.y, MoneyChangeSeconds).SetEase(Ease::InQuart).OnComplete(std::move(onComplete));
        } else if (onComplete) {
            onComplete();
        }
    } else {
        if (onComplete) onComplete();
        if (box)
            Tween::AnchorPosY(box, box->anchoredPosition().y - MoneyChangeTravel, MoneyChangeSeconds)
                .SetEase(Ease::OutQuart);
    }
    // The copy has to outlive the tweens that run on it, since for a gain the count hangs on the
    // completion of one; MoneyChangeLife must therefore not be shorter than MoneyChangeSeconds.
    GameObject::Destroy(copy, MoneyChangeLife);
}

// --- tips ---

void UI_Hud::QueueTip(const std::string& text) {
    for (const std::string& queued : tipsQueue)
        if (queued == text) return;
    tipsQueue.push_back(text);
}

void UI_Hud::ShowTips(const std::string& key) {
    const std::optional<std::string> text = LocalizationManager::GetGameString(key);
    // An unknown key is logged and shows nothing. ShowTipsString is the way in for text that is
    // already translated.
    if (!text) {
        GameTool::Log("提示文字：" + key + " 获取失败");
        return;
    }
    QueueTip(*text);
}

void UI_Hud::ShowTipsString(const std::string& text) {
    QueueTip(text);
}

// --- the day ---

GameObject* UI_Hud::DaysTipsRoot() const {
    const ui::RectTransform* prompts = t_DaysTipsRoot.Get();
    return prompts ? prompts->gameObject() : nullptr;
}

void UI_Hud::HideDayPrompts() {
    ui::RectTransform* prompts = t_DaysTipsRoot.Get();
    if (!prompts) return;
    // Switching off the children as well as the root matters, because UpdateDayPrompts may switch
    // the root on again in the next frame.
    prompts->gameObject()->SetActive(false);
    for (int i = 0; i < prompts->transform()->ChildCount(); ++i)
        prompts->transform()->GetChild(i)->gameObject()->SetActive(false);
}

// Slides the prompt root in and picks the child by type: 0 shows the first, 1 the second, and
// another value hides both.
void UI_Hud::ShowTheDayMenu(int type) {
    ui::RectTransform* prompts = t_DaysTipsRoot.Get();
    if (!prompts) return;
    prompts->gameObject()->SetActive(true);
    // A slide still running would pull the root away from the new start position.
    Tween::Kill(prompts);
    prompts->SetAnchoredPositionX(DayMenuStartX);
    Tween::AnchorPosX(prompts, DayMenuEndX, DayMenuSlideSeconds).SetEase(Ease::OutQuart);
    Transform* t = prompts->transform();
    if (t->ChildCount() > 0) t->GetChild(0)->gameObject()->SetActive(type == 0);
    if (t->ChildCount() > 1) t->GetChild(1)->gameObject()->SetActive(type == 1);
}

void UI_Hud::OnOneDayChange(int type) {
    ShowTheDayMenu(type);
    // The clock is polled every 0.8 s: the prompt comes with the hour that ended the day (09:00PM) or began
    // the next (09:00AM), not with the minute of the last poll.
    RefreshClock();
    // Type 1 is the start of a day, so the day number is redrawn only then.
    if (type == 1) RefreshDayLabel();
}

void UI_Hud::OnBtnNextDay() {
    TimeMangaer* clock = TimeMangaer::Instance();
    if (!clock) return;
    // Only a day that has run to its end can be ended: before that the clock would skip a running day.
    if (!clock->IsNight()) {
        ShowTips(NotClosingTimeTip);
        return;
    }
    // An unset hook counts as an empty shop, so the day can then be closed.
    if ((inShopNpcCount ? inShopNpcCount() : 0) > 0) {
        ShowTips(NotClosableTip);
        return;
    }
    // Read before NextDay moves the clock on, so that the report names the day that was ended.
    const int endedDay = clock->GameDay();
    HideDayPrompts();
    clock->NextDay();
    RefreshDayLabel();
    RefreshClock();
    namespace a = analytics;
    TavroSdk::Instance().Track(a::event::Game, KVItems{{a::key::game_action, std::string(a::value::end_day)},
                                                       {a::key::game_day, endedDay},
                                                       {a::key::life_day, clock->PlayDays()}});
}

// --- other screens ---

void UI_Hud::OnButtomShop() {
    if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::Shop);
}

void UI_Hud::OnButtomSetShopPage() {
    // The shop is opened first so that it is there to receive the page switch raised next.
    OnButtomShop();
    Raise(E_MessageType::SwitchShopPage, OffersPage);
}

void UI_Hud::OnBtnAchiMission() {
    if (ui::Button* task = b_Task.Get())
        if (task->transform()->ChildCount() > 0) task->transform()->GetChild(0)->gameObject()->SetActive(false);
    if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::AchiMission);
}

void UI_Hud::OnHasTaskComplete(TaskType /*type*/) {
    if (ui::Button* task = b_Task.Get())
        if (task->transform()->ChildCount() > 0) task->transform()->GetChild(0)->gameObject()->SetActive(true);
}

void UI_Hud::OnBtnBoxReward() {
    if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::BoxReward);
}

// Collecting the reward ends the offer early and starts a full waiting phase, just as an expired
// offer does.
void UI_Hud::OnBoxRewardGetSuccess() {
    SetBoxRewardButtonShown(false);
    isShowBoxBtn = false;
    boxShowTime = 0.0f;
    boxStayTime = 0.0f;
}

void UI_Hud::OnBtnSidebar() {
    if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::Sidebar);
}

void UI_Hud::SetGroupsShown(bool shown) {
    if (ui::RectTransform* second = t_SecondLayoutRoot.Get()) second->gameObject()->SetActive(shown);
    if (ui::RectTransform* third = t_ThirdLayoutRoot.Get()) third->gameObject()->SetActive(shown);
}

// Only two screens matter here. The reward panel's flag pauses the box cycle, and the shop's flag
// hides the box button while the second and third groups give way until the shop closes.
void UI_Hud::OnUIStateChange(bool shown, BaseUI* screen) {
    if (!screen) return;
    if (screen->UiID() == E_UiId::BoxReward) isBoxRewardPanelOpen = shown;
    if (screen->UiID() == E_UiId::Shop) {
        onShopUIShow = shown;
        SetGroupsShown(!shown);
    }
}

// --- recording and sidebar ---

void UI_Hud::UpdateRecordState() {
    const AppChannel channel = TavroSdk::Channel();
    const bool offered = channel == AppChannel::Douyin_Android || channel == AppChannel::Douyin_IOS;
    if (ui::Button* record = b_Record.Get()) record->gameObject()->SetActive(offered);
    if (ui::Image* icon = i_Record.Get()) icon->SetSprite(isRecording ? RecordingIcon : NotRecordingIcon);
}

void UI_Hud::UpdateSidebarBtnState() {
    if (ui::Button* sidebar = b_Sidebar.Get())
        sidebar->gameObject()->SetActive(TavroSdk::Instance().IsSupportSidebar());
}

// One button both starts and stops. After a stop the share screen opens only if the SDK accepts
// the recording for sharing; otherwise the player is told that it was too short.
void UI_Hud::OnBtnRecord() {
    TavroSdk& sdk = TavroSdk::Instance();
    if (!sdk.CanRecord()) return;
    if (!isRecording) {
        if (ui::Image* icon = i_Record.Get()) icon->SetSprite(RecordingIcon);
        sdk.StartRecord();
        GameTool::Log("开始录屏");
        ShowTips(RecordStartedTip);
        isRecording = true;
        return;
    }
    if (ui::Image* icon = i_Record.Get()) icon->SetSprite(NotRecordingIcon);
    sdk.StopRecord();
    GameTool::Log("停止录屏");
    isRecording = false;
    if (sdk.CanShareRecord()) {
        if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::Share);
    } else {
        ShowTips(RecordTooShortTip);
    }
}

}  // namespace mm
