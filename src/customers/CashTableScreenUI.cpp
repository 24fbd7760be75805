/*
 * Shows the state of a checkout on the register screen and the card terminal. Awake looks up the
 * pages and texts by name and keeps handles to them; the Set methods then write through those
 * handles, and a part that was not found is skipped. SetScreenMode chooses the visible page but
 * writes no amounts, while the page setters fill in texts without switching pages, so a caller
 * needs both. Totals and given change are read from the SettlementManager at each call, with zero
 * standing in when there is none.
 */
#include "customers/CashTableScreenUI.h"

#include <algorithm>
#include <cstdio>

#include "customers/CheckoutRules.h"
#include "customers/SettlementManager.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/l10n/NumberFormat.h"
#include "host/ui/Text.h"

namespace mm {
namespace {

std::string TwoDecimals(double value) {
    char text[48];
    // The test on the value tells a rounded zero from a real debt: -0.004 prints as "-0.00" and
    // loses its sign, while -0.25 keeps it.
    std::snprintf(text, sizeof text, "%.2f", value);
    // "-0.00" reads as money owed where there is none.
    if (text[0] == '-' && value > -0.005) return text + 1;
    return text;
}

std::string Amount(double value) {
    return CashTableScreenUI::ReplaceDecimalSeparator(TwoDecimals(value));
}

}  // namespace

std::string CashTableScreenUI::ReplaceDecimalSeparator(const std::string& text) {
    // With a comma separator "12.50" becomes "12,50"; "12" and "1.2.3" come back unchanged. A text
    // already converted holds no point, so a second pass does no harm.
    if (std::count(text.begin(), text.end(), '.') != 1) return text;
    std::string out = text;
    out[out.find('.')] = l10n::NumberFormat::DecimalSeparator();
    return out;
}

void CashTableScreenUI::Awake() {
    GameObject* root = gameObject();
    tf_ComputerScreen.Reset(GameTool::FindTheChild(root, ComputerScreenName));
    tf_PosScreen.Reset(GameTool::FindTheChild(root, PosScreenName));
    if (const Transform* computer = tf_ComputerScreen.Get()) {
        GameObject* screen = computer->gameObject();
        // The order must follow the values of E_PaymentType, because SetScreenMode uses the type
        // as an index into these pages.
        const char* pages[] = {NormalPageName, CashPageName, CardPageName};
        for (int i = 0; i < 3; ++i)
            if (Transform* page = GameTool::FindTheChild(screen, pages[i]))
                obj_ScreenModeRoot[i].Reset(page->gameObject());
        // Searching inside one page keeps equal names apart: the cash and card pages both have a
        // "TotalPrice" text. A missing page yields an empty handle.
        auto text = [](const Handle<GameObject>& page, const char* name) {
            GameObject* p = page.Get();
            return Handle<ui::Text>(p ? GameTool::FindTheChildComponent<ui::Text>(p, name) : nullptr);
        };
        t_NormalNameText = text(obj_ScreenModeRoot[0], NameTextName);
        t_NormalPriceText = text(obj_ScreenModeRoot[0], PriceTextName);
        t_NormalTotalText = text(obj_ScreenModeRoot[0], TotalTextName);
        t_CashReceivedPriceText = text(obj_ScreenModeRoot[1], ReceivedTextName);
        t_CashTotalPriceText = text(obj_ScreenModeRoot[1], TotalPriceTextName);
        t_CashChangePriceText = text(obj_ScreenModeRoot[1], ChangeTextName);
        t_CashGivingPriceText = text(obj_ScreenModeRoot[1], GivingTextName);
        t_CardTotalPriceText = text(obj_ScreenModeRoot[2], TotalPriceTextName);
    }
    if (const Transform* pos = tf_PosScreen.Get())
        t_PosTotalPriceText.Reset(
            GameTool::FindTheChildComponent<ui::Text>(pos->gameObject(), TotalTextName));
}

void CashTableScreenUI::SetText(const Handle<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.Get()) t->SetText(value);
}

void CashTableScreenUI::SetNewScreenPos(Transform* computerRoot, Transform* posRoot) {
    // Resetting the local pose after the change of parent puts the screen exactly on its point. If
    // either is null, that screen stays where it is and the other is still moved.
    const auto attach = [](Transform* screen, Transform* point) {
        if (!screen || !point) return;
        screen->SetParent(point, false);
        screen->SetLocalPosition(glm::vec3(0.0f));
        screen->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        screen->SetLocalScale(glm::vec3(1.0f));
    };
    attach(tf_ComputerScreen.Get(), computerRoot);
    attach(tf_PosScreen.Get(), posRoot);
}

void CashTableScreenUI::SetScreenMode(E_PaymentType type) {
    mode_ = type;
    const int shown = static_cast<int>(type);
    for (int i = 0; i < 3; ++i)
        if (GameObject* page = obj_ScreenModeRoot[i].Get()) page->SetActive(i == shown);
}

void CashTableScreenUI::SetNormalScreen(const std::string& text) {
    // The terminal goes back to "0" here and in SetCashScreen, so an amount typed for an earlier
    // card payment does not linger.
    SetText(t_PosTotalPriceText, "0");
    if (text.empty()) {
        SetText(t_NormalNameText, "");
        SetText(t_NormalPriceText, "");
        SetText(t_NormalTotalText, Amount(0.0));
        return;
    }
    // Split before the separator is applied: with a comma separator "name,4.50" would otherwise read as
    // three parts and show the price "4".
    const std::size_t comma = text.rfind(',');
    // Cutting at the last comma lets a name contain commas: "Milk, 1L,4.50" gives "Milk, 1L" and
    // "4.50". Without any comma the whole text is the name and the price shows "0".
    SetText(t_NormalNameText, text.substr(0, comma));
    const std::string price =
        comma == std::string::npos ? "0" : ReplaceDecimalSeparator(text.substr(comma + 1));
    SetText(t_NormalPriceText, price);
    const SettlementManager* manager = SettlementManager::Instance();
    SetText(t_NormalTotalText, Amount(manager ? manager->GetCounterPrice() : 0.0f));
}

void CashTableScreenUI::SetCashScreen(float receivedCash) {
    SetText(t_PosTotalPriceText, "0");
    const SettlementManager* manager = SettlementManager::Instance();
    const double total = manager ? manager->GetCounterPrice() : 0.0;
    const double given = manager ? manager->GetCurrentChange() : 0.0;
    // For 20.00 received on a total of 12.50 the change due is 7.50; it is negative while the
    // customer has handed over too little.
    const double due = static_cast<double>(receivedCash) - total;
    SetText(t_CashReceivedPriceText, Amount(receivedCash));
    SetText(t_CashTotalPriceText, Amount(total));
    SetText(t_CashChangePriceText, Amount(due));
    SetText(t_CashGivingPriceText, Amount(given));
    if (ui::Text* t = t_CashGivingPriceText.Get()) {
        // The colour is decided on whole cents, not on the floating-point amounts shown above, so
        // rounding noise cannot turn a correct sum red.
        const std::int64_t dueCents =
            checkout::ToCents(receivedCash) - (manager ? manager->CounterPriceCents() : 0);
        const std::int64_t givenCents = manager ? manager->CurrentChangeCents() : 0;
        t->SetColor(checkout::ChangeAccepted(givenCents, dueCents) ? AcceptedColor : RefusedColor);
    }
}

void CashTableScreenUI::SetCardScreen(const std::string& text) {
    const SettlementManager* manager = SettlementManager::Instance();
    SetText(t_CardTotalPriceText, Amount(manager ? manager->GetCounterPrice() : 0.0f));
    SetText(t_PosTotalPriceText, ReplaceDecimalSeparator(text));
    // Listeners get the text as typed, with its decimal point; the player's separator is applied
    // to the display alone.
    EventDispatcher::TriggerEvent(E_MessageType::UpdateCardPrice, text);
}

}  // namespace mm
