/*
 * Shows the register overlay and passes its key presses on, without keeping any payment state of
 * its own. Presses go out by button name to SettlementManager; the answers come back as two
 * messages, SwitchCounterUIPanel choosing the panel and UpdateCardPrice giving the amount text.
 * The buttons list has to be filled before UIInit, which attaches the listeners to what it finds
 * there. While the tutorial runs, a polling routine started by ShowUI and stopped by HideUI
 * controls the hand on the leave button.
 */
#include "customers/UI_Counter.h"

#include "customers/E_PaymentType.h"
#include "customers/SettlementManager.h"
#include "data/GameDefine.h"
#include "data/TimeMangaer.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/l10n/NumberFormat.h"
#include "host/tween/Tween.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "shopfloor/MQButton.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

// A null root or an unknown name both give null, so a layout without that part leaves the handle
// empty and later uses skip it.
GameObject* FindObject(const GameObject* root, std::string_view name) {
    Transform* t = root ? GameTool::FindTheChild(root, name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void UI_Counter::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::Counter;
    uiType->showMode = E_ShowUIMode::隐藏其它;
    uiType->uiRootType = E_UIRootType::普通窗口;
}

void UI_Counter::UIInit() {
    GameObject* root = gameObject();
    moneyPenelRoot.Reset(FindObject(root, MoneyPanelName));
    posPenelRoot.Reset(FindObject(root, PosPanelName));
    btnRootObj.Reset(FindObject(root, ButtonBarName));
    // The amount text is searched for inside the keypad only, so a text of the same name elsewhere
    // on the screen is not picked up.
    if (GameObject* keypad = posPenelRoot.Get())
        t_Number.Reset(GameTool::FindTheChildComponent<ui::Text>(keypad, NumberTextName));
    b_ExitSettlement.Reset(GameTool::FindTheChildComponent<ui::Button>(root, ExitButtonName));
    b_Shop.Reset(GameTool::FindTheChildComponent<ui::Button>(root, ShopButtonName));
    if (const ui::Button* exit = b_ExitSettlement.Get())
        rt_Hand.Reset(FindObject(exit->gameObject(), HandName));

    for (const Handle<MQButton>& handle : buttons) {
        MQButton* button = handle.Get();
        if (!button) continue;
        // The name is copied into the listener, so a press does not need the button object. The
        // checkout is looked up at each press, and without one the press is dropped.
        const std::string id = button->gameObject()->name();
        button->OnDown.AddListener([id] {
            if (SettlementManager* checkout = SettlementManager::Instance()) checkout->OnCounterButton(id);
        });
        // Only the label changes to a comma. The id stays "function,.", so the checkout receives
        // the same name in every locale.
        if (id == DotButtonName && l10n::NumberFormat::DecimalSeparator() == ',')
            if (ui::Text* label = button->gameObject()->GetComponentInChildren<ui::Text>(true))
                label->SetText(",");
    }
    RefreshTextShow("0");
    // Starts in the state of no payment. Both panels being inactive also makes the first
    // ShowMoneyPenel for either one slide it in.
    if (GameObject* panel = moneyPenelRoot.Get()) panel->SetActive(false);
    if (GameObject* panel = posPenelRoot.Get()) panel->SetActive(false);
    if (GameObject* bar = btnRootObj.Get()) bar->SetActive(true);
    if (ui::Button* exit = b_ExitSettlement.Get())
        exit->onClick.AddListener([] {
            if (PBehaviour* player = GameDefine::p_Control.Get()) player->QuitMakeMoneyMode();
        });
    if (ui::Button* shop = b_Shop.Get())
        shop->onClick.AddListener([] {
            if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::Shop);
        });
    if (GameObject* hand = rt_Hand.Get()) hand->SetActive(false);
    BaseUI::UIInit();
}

void UI_Counter::ShowUI() {
    BaseUI::ShowUI();
    if (isInit && TutorialLink::Running()) StartRoutine(CheckHand());
}

void UI_Counter::HideUI() {
    // CheckHand loops without end, so it has to be stopped here; otherwise each reopening during
    // the tutorial would add another copy.
    StopAllRoutines();
    BaseUI::HideUI();
}

void UI_Counter::AddMessageListener() {
    EventDispatcher::AddListener(E_MessageType::SwitchCounterUIPanel, this, &UI_Counter::ShowMoneyPenel);
    EventDispatcher::AddListener(E_MessageType::UpdateCardPrice, this, &UI_Counter::RefreshTextShow);
}

void UI_Counter::RemoveMessageListener() {
    EventDispatcher::RemoveListener(E_MessageType::SwitchCounterUIPanel, this, &UI_Counter::ShowMoneyPenel);
    EventDispatcher::RemoveListener(E_MessageType::UpdateCardPrice, this, &UI_Counter::RefreshTextShow);
}

void UI_Counter::SlideIn(GameObject* panel) {
    auto* rect = panel ? panel->GetComponent<ui::RectTransform>() : nullptr;
    if (!rect) return;
    // An unfinished slide is ended first so that two tweens do not pull at the same position. This
    // works because the tween below is given rect as its target.
    Tween::Kill(rect);
    rect->SetAnchoredPosition({PanelStartX, rect->anchoredPosition().y});
    // Only x moves, from 600 to -100, while y keeps its value. OutQuart covers about 94 % of the
    // way in the first 0.4 s, which puts the panel near -56 by then.
    Tween::AnchorPos(rect, {PanelEndX, rect->anchoredPosition().y}, PanelSlideSeconds)
        .SetEase(Ease::OutQuart)
        .SetTarget(rect);
}

// Takes an E_PaymentType as an int. Going from card to cash hides the keypad, slides the money
// panel in and keeps the leave button hidden; a value that is neither cash nor card hides both
// panels.
void UI_Counter::ShowMoneyPenel(int _type) {
    const auto show = [this](const Handle<GameObject>& handle, bool on) {
        GameObject* panel = handle.Get();
        if (!panel) return;
        // Read before SetActive changes it, so repeating the message for a panel already open does
        // not replay its slide.
        const bool wasShown = panel->activeSelf();
        panel->SetActive(on);
        if (on && !wasShown) SlideIn(panel);
    };
    show(moneyPenelRoot, _type == static_cast<int>(E_PaymentType::Cash));
    show(posPenelRoot, _type == static_cast<int>(E_PaymentType::Card));
    if (ui::Button* exit = b_ExitSettlement.Get())
        exit->gameObject()->SetActive(_type == static_cast<int>(E_PaymentType::None));
}

// Takes the text by value so it can be changed in place: with a decimal comma, "12.50" is shown as
// "12,50". Callers always send a point.
void UI_Counter::RefreshTextShow(std::string vlue) {
    if (l10n::NumberFormat::DecimalSeparator() == ',')
        for (char& c : vlue)
            if (c == '.') c = ',';
    if (ui::Text* number = t_Number.Get()) number->SetText(vlue);
}

// Polls the tutorial step instead of waiting for a message. The hand shows at step 11, and at step
// 15 only once it is night; without a clock step 15 keeps it hidden. The handle is resolved again
// on each pass because the object may go away during a wait.
Routine UI_Counter::CheckHand() {
    co_await WaitSeconds{HandFirstCheckSeconds};
    for (;;) {
        const int step = TutorialLink::Step();
        const TimeMangaer* clock = TimeMangaer::Instance();
        const bool show =
            step == TutorialBuyGoodsStep || (step == TutorialEndDayStep && clock && clock->IsNight());
        if (GameObject* hand = rt_Hand.Get()) hand->SetActive(show);
        co_await WaitSeconds{HandCheckSeconds};
    }
}

}  // namespace mm
