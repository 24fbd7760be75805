/*
 * Takes one customer at a time through the checkout: goods laid, goods scanned, payment, booking.
 * AddProductsToArea collects the goods of the customer at the head of the payment queue, and
 * CounterProduct moves each scanned one into waitCashProducts, from which the price is summed.
 * Once the last product is laid and the counter is empty, OnCounterEmptied starts the settlement
 * exactly once. The player then finishes it through OnCounterButton, by cash or by card; with a
 * cashier the AutoCheckout routine does so. Both ways end in CompleteCounter, which clears the
 * state for the next customer.
 */
#include "customers/SettlementManager.h"

#include <algorithm>
#include <cstdio>

#include "customers/CheckoutRules.h"
#include "customers/MoneyTable.h"
#include "customers/Npc_Behaviour.h"
#include "customers/Npc_InShop.h"
#include "customers/SettlementController.h"
#include "customers/ShopFloorLink.h"
#include "data/DataManager.h"
#include "data/GameDefine.h"
#include "data/InvariantNumber.h"
#include "data/ItemData.h"
#include "framework/AudioManager.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/ResourcesManager.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/Random.h"
#include "host/Transform.h"
#include "host/tween/Tween.h"
#include "progression/TaskManager.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/ShopManager.h"

namespace mm {
namespace {

namespace co = checkout;

// Empty parts are kept: "a,,b" gives three parts, and a text without the separator gives itself as
// the only part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string TwoDecimals(float value) {
    // Room for the largest float: 39 digits, a sign, the point, two decimals and the end mark make
    // 44 characters.
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

// Falls back from the view point to the table's own position, and without a table to the origin;
// dy is added in each case.
glm::vec3 ViewPointOffset(const MoneyTable* table, float dy) {
    const Transform* view = table ? table->LookTransform() : nullptr;
    const glm::vec3 at = view ? view->Position() : (table ? table->transform()->Position() : glm::vec3(0.0f));
    return at + glm::vec3(0.0f, dy, 0.0f);
}

}  // namespace

// --- lifecycle ---

void SettlementManager::Awake() {
    // The hooks below are static and may be called after this manager is gone, so they hold a
    // handle and do nothing once it is empty. OnDestroy takes them out again.
    const Handle<SettlementManager> self(this);
    ShopFloorLink::addProductsToArea = [self](ProductItem* product, bool theLastOne) {
        if (SettlementManager* checkout = self.Get()) checkout->AddProductsToArea(product, theLastOne);
    };
    ShopFloorLink::playNpcAnnoyanceAudio = [self] {
        if (SettlementManager* checkout = self.Get()) checkout->PlayNpcAnnoyanceAudio();
    };
    PBehaviour::checkoutIsAutomatic = [self] {
        const SettlementManager* checkout = self.Get();
        return checkout && checkout->onAutoState;
    };
    ShopManager::onShopStarted = [self](ShopManager* shop) {
        if (SettlementManager* checkout = self.Get()) checkout->OnShopStarted(shop);
    };
    // The scanner runs on an object of its own below the host, which keeps the host's managers in their
    // order.
    if (!gameObject()->FindChild(ScannerObjectName))
        GameObject::Create(ScannerObjectName, gameObject())->AddComponent<SettlementController>();
}

void SettlementManager::OnDestroy() {
    ShopFloorLink::addProductsToArea = nullptr;
    ShopFloorLink::playNpcAnnoyanceAudio = nullptr;
    PBehaviour::checkoutIsAutomatic = nullptr;
    ShopManager::onShopStarted = nullptr;
}

void SettlementManager::OnShopStarted(ShopManager* shop) {
    if (!shop) return;
    // The counter stands in the shop's building, beside the shop object.
    MoneyTable* table = nullptr;
    // The search climbs from the shop object one parent at a time, looking through everything
    // below each, inactive objects too, and stops at the first level that holds a counter.
    for (GameObject* g = shop->gameObject(); g && !table; g = g->parent()) {
        const std::vector<MoneyTable*> found = g->GetComponentsInChildren<MoneyTable>(true);
        if (!found.empty()) table = found.front();
    }
    if (!table) return;
    SetCashTable(table);
    // A cash holder that is already set is kept.
    if (!shop->cashParent)
        if (Transform* holder = GameTool::FindTheChild(table->gameObject(), MoneyTable::CashParentName))
            shop->cashParent.Reset(holder->gameObject());
}

// Null until OnShopStarted has found the counter; the hired worker polls this until it gets a
// point.
Transform* SettlementManager::TableTrasnform() const {
    const MoneyTable* table = cashTable.Get();
    return table ? table->LookTransform() : nullptr;
}

void SettlementManager::SetCashTable(MoneyTable* table) {
    cashTable.Reset(table);
}

void SettlementManager::PlaySound(const char* clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFXAudio(clip);
}

// --- the goods ---

void SettlementManager::BeginCustomer(const Handle<Component>& customer) {
    // Worked out before the fields are cleared, since servedProducts_ is part of the test.
    const bool unfinished = settlementType != static_cast<int>(E_PaymentType::None) ||
                            !waitCashProducts.empty() || !servedProducts_.empty();
    servedCustomer_ = customer;
    servedProducts_.clear();
    allGoodsLaid_ = false;
    settlementStarted_ = false;
    holdProduct.Reset();
    // After a completed checkout nothing is left over, so the usual change of customer ends here
    // without touching the display or the panels.
    if (!unfinished) return;
    // The customer before left without paying: its checkout is dropped, nothing of it is booked.
    DestroyCash();
    waitCashProducts.clear();
    posCost.clear();
    settlementType = static_cast<int>(E_PaymentType::None);
    if (MoneyTable* table = cashTable.Get()) {
        table->ClearLeftovers();
        table->SetDisplay(E_PaymentType::None, "");
    }
    EventDispatcher::TriggerEvent(E_MessageType::SwitchCounterUIPanel, static_cast<int>(E_PaymentType::None));
    // A player still in the settlement state would be left there without a settlement, so it goes
    // back to working the register.
    if (PBehaviour* player = GameDefine::p_Control.Get();
        player && player->CurrentState() == E_PlayerState::结算)
        player->EnterMakeMoneyState();
}

// Goods belong to whoever heads the payment queue when they land. A null product is allowed and
// still carries the theLastOne signal, so a basket can be closed without laying anything.
void SettlementManager::AddProductsToArea(ProductItem* product, bool theLastOne) {
    const ShopManager* shop = ShopManager::Instance();
    const Handle<Component> front =
        shop && !shop->usedPaymentList.empty() ? shop->usedPaymentList.front() : Handle<Component>();
    // CompleteCounter empties servedCustomer_, so the first product after a payment begins a
    // customer here.
    if (front.Get() != servedCustomer_.Get() || !servedCustomer_) BeginCustomer(front);
    if (product) {
        if (MoneyTable* table = cashTable.Get()) table->AddProduct(product);
        product->gameObject()->SetActive(true);
        product->ShowHightLight();
        servedProducts_.emplace_back(product->gameObject());
    }
    if (!theLastOne) return;
    // Set before anything below runs, because OnCounterEmptied returns without effect until it is
    // true.
    allGoodsLaid_ = true;
    if (onAutoState) {
        StartAutoCheckout();
        return;
    }
    // A basket whose last product never reached the counter: the rest may already be scanned.
    const MoneyTable* table = cashTable.Get();
    // If the counter was emptied before the flag was set, no settlement could start then, so the
    // question is put again here.
    if (table && !table->HasProductOnTable()) OnCounterEmptied();
}

// Scannable means on the counter, among the served customer's goods, and before the settlement has
// begun. The scanner's ray uses the same test to pass over other products.
bool SettlementManager::CanScan(const ProductItem* product) const {
    if (!product || !servedCustomer_ || settlementStarted_) return false;
    const MoneyTable* table = cashTable.Get();
    if (!table || !table->IsOnTable(product)) return false;
    const GameObject* goods = product->gameObject();
    return std::any_of(servedProducts_.begin(), servedProducts_.end(),
                       [goods](const Handle<GameObject>& h) { return h.Get() == goods; });
}

// The same product twice in a row is ignored through holdProduct.
void SettlementManager::CounterProduct(ProductItem* product) {
    if (!product || holdProduct.Get() == product->gameObject()) return;
    if (!CanScan(product)) return;
    PlaySound(ScanSound);
    holdProduct.Reset(product->gameObject());
    // Number and price are copied at the scan, so the total does not depend on the product object
    // afterwards. This comes before DelProduct, because taking off the last product can bring on
    // the settlement, which needs the full list.
    waitCashProducts.push_back(ProductData{product->id, product->price});
    MoneyTable* table = cashTable.Get();
    if (!table) return;
    table->SetDisplay(E_PaymentType::None,
                      ItemData::ReadItemName(product->id) + "," + TwoDecimals(product->price));
    product->HideHightLight();
    table->DelProduct(product);
}

// An empty counter alone is not enough: with three goods, the player may scan two before the third
// lands. allGoodsLaid_ covers that gap, and settlementStarted_ makes repeated calls harmless.
void SettlementManager::OnCounterEmptied() {
    if (settlementStarted_ || !allGoodsLaid_ || !servedCustomer_) return;
    const MoneyTable* table = cashTable.Get();
    if (table && table->HasProductOnTable()) return;
    settlementStarted_ = true;
    if (ShopManager* shop = ShopManager::Instance()) shop->OnTakeMoney();
    StartSettlement();
}

// --- the settlement ---

void SettlementManager::StartSettlement() {
    if (ShopManager* shop = ShopManager::Instance()) shop->OnSubmitGoods();
    if (onAutoState) {
        autoCashStep = 1;
        return;
    }
    if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::Counter);
    if (Random::Value() > CardShare)
        StartCashSettlement();
    else
        StartCardSettlement();
}

namespace {

// With a shop the start goes through it; without one the counter panel is switched directly, so
// the screen follows in both cases.
void AnnounceSettlement(E_PaymentType type) {
    if (ShopManager* shop = ShopManager::Instance())
        shop->OnSettlementStart(static_cast<int>(type));
    else
        EventDispatcher::TriggerEvent(E_MessageType::SwitchCounterUIPanel, static_cast<int>(type));
}

}  // namespace

// Pieces left from before are removed first. AddCash takes new ones only once settlementType is
// Cash, and the received amount that CompleteCashCounter reads is kept on the table.
void SettlementManager::StartCashSettlement() {
    AnnounceSettlement(E_PaymentType::Cash);
    PlaySound(DrawerSound);
    DestroyCash();
    settlementType = static_cast<int>(E_PaymentType::Cash);
    if (MoneyTable* table = cashTable.Get()) table->SetReceived();
}

void SettlementManager::StartCardSettlement() {
    AnnounceSettlement(E_PaymentType::Card);
    PlaySound(PosKeySound);
    DestroyCash();
    settlementType = static_cast<int>(E_PaymentType::Card);
    if (MoneyTable* table = cashTable.Get()) table->SetDisplay(E_PaymentType::Card, GetPosInputValue());
}

float SettlementManager::GetRandomCash() {
    const std::int64_t total = CounterPriceCents();
    // One draw serves twice: it decides whether the customer pays the exact price, and if not it
    // goes on into the sum handed over. The piece is drawn only when extra is above its threshold
    // and is 0 otherwise.
    const float exact = Random::Value();
    if (exact <= co::ExactPayerChance) return co::FromCents(total);
    const float extra = Random::Value();
    const int piece =
        extra > co::ExtraPieceAbove ? Random::Range(0, static_cast<int>(co::DenominationCents.size())) : 0;
    return co::FromCents(co::CashHandedOverCents(total, exact, extra, piece));
}

// Each price is turned into cents before adding, so float errors do not pile up: 0.1 and 0.2 give
// 10 + 20 = 30. Without scanned goods the total is 0.
std::int64_t SettlementManager::CounterPriceCents() const {
    std::int64_t total = 0;
    for (const ProductData& p : waitCashProducts)
        total += co::ToCents(p.price);
    return total;
}

float SettlementManager::GetCounterPrice() const {
    return co::FromCents(CounterPriceCents());
}

// Summed in cents like the price, so that the two can be compared exactly.
std::int64_t SettlementManager::CurrentChangeCents() const {
    std::int64_t total = 0;
    for (const float piece : cashList)
        total += co::ToCents(piece);
    return total;
}

float SettlementManager::GetCurrentChange() const {
    return co::FromCents(CurrentChangeCents());
}

// cashList holds the amounts and cashNodeList the models, entry by entry. Calls outside a cash
// settlement are ignored.
void SettlementManager::AddCash(float cash) {
    if (settlementType != static_cast<int>(E_PaymentType::Cash)) return;
    const int placedBefore = static_cast<int>(cashList.size());
    cashList.push_back(cash);
    ShopManager* shop = ShopManager::Instance();
    MoneyTable* table = cashTable.Get();
    GameObject* holder = shop ? shop->cashParent.Get() : nullptr;
    if (!holder && table)
        if (Transform* own = GameTool::FindTheChild(table->gameObject(), MoneyTable::CashParentName))
            holder = own->gameObject();
    ResourcesManager* resources = ResourcesManager::Instance();
    GameObject* money = resources ? resources->LoadAsset(
                                        MoneyPrefabPrefix + InvariantNumber::FormatFloat(cash), holder, false)
                                  : nullptr;
    // Added even when no model could be loaded: the amount counts all the same, and BackCash takes
    // one entry off both lists.
    cashNodeList.emplace_back(money);
    if (!money) return;
    Transform* t = money->transform();
    // The piece appears near the view point and then glides to its place in the holder. The third
    // piece, with two placed before it, ends at 2 x MoneyStackStep.
    t->SetPosition(ViewPointOffset(table, -MoneyTable::BelowViewPoint));
    t->SetLocalScale(glm::vec3(MoneyScale));
    // Each piece lies a little differently: a draw of 10 gives 10 - 30 = -20 degrees.
    const float angle = static_cast<float>(Random::Range(0, 15) - 30);
    Tween::LocalRotate(t, {0.0f, angle, 0.0f}, MoneyTurnSeconds).SetTarget(money);
    Tween::LocalMove(t, {0.0f, MoneyStackStep * static_cast<float>(placedBefore), 0.0f}, MoneyPlaceSeconds)
        .SetTarget(money);
}

// Takes back the piece placed last. The lists shrink at once, so the change is right while the
// model is still moving away.
void SettlementManager::BackCash() {
    if (cashList.empty()) return;
    cashList.pop_back();
    const Handle<GameObject> last = cashNodeList.empty() ? Handle<GameObject>() : cashNodeList.back();
    if (!cashNodeList.empty()) cashNodeList.pop_back();
    GameObject* money = last.Get();
    if (!money) return;
    // The placing motion may still be running and would pull against the way back.
    Tween::Kill(money);
    Tween::Move(money->transform(), ViewPointOffset(cashTable.Get(), MoneyTable::BelowViewPoint),
                MoneyBackSeconds)
        .SetTarget(money)
        .OnComplete([last] {
            if (GameObject* g = last.Get()) GameObject::Destroy(g, MoneyBackDestroySeconds);
        });
}

// Removes the pieces at once and without motion, for when a settlement starts, ends or is dropped;
// ClearCashToTable is the animated way for the player's button.
void SettlementManager::DestroyCash() {
    cashList.clear();
    for (const Handle<GameObject>& h : cashNodeList)
        if (GameObject* money = h.Get()) {
            Tween::Kill(money);
            GameObject::Destroy(money);
        }
    cashNodeList.clear();
}

// The amounts go first and the display is refreshed, so the change reads zero while the models
// still fly off.
void SettlementManager::ClearCashToTable() {
    cashList.clear();
    RefreshCashPage();
    const glm::vec3 to = ViewPointOffset(cashTable.Get(), -MoneyTable::BelowViewPoint);
    for (std::size_t i = 0; i < cashNodeList.size(); ++i) {
        const Handle<GameObject> h = cashNodeList[i];
        GameObject* money = h.Get();
        if (!money) continue;
        Tween::Kill(money);
        Tween::Move(money->transform(), to, MoneyClearSeconds)
            .SetDelay(MoneyClearStagger * static_cast<float>(i))
            .SetTarget(money)
            .OnComplete([h] {
                if (GameObject* g = h.Get()) GameObject::Destroy(g);
            });
    }
    // The running motions hold their own handles and destroy the models when they end, so the list
    // can be emptied now and the next piece starts a fresh stack.
    cashNodeList.clear();
}

std::string SettlementManager::GetPosInputValue() const {
    return co::PosInput::TextOf(posCost);
}

// One entry per scanned product, such as "Sell[ID:12][Value:3.5];", joined without a gap. It reads
// waitCashProducts, so it must run before CompleteCounter clears that list.
std::string SettlementManager::GetGoodsInfo() const {
    std::string info;
    for (const ProductData& p : waitCashProducts)
        info += "Sell[ID:" + std::to_string(p.id) + "][Value:" + InvariantNumber::FormatFloat(p.price) + "];";
    return info;
}

void SettlementManager::RefreshCashPage() {
    if (MoneyTable* table = cashTable.Get()) table->SetDisplay(E_PaymentType::Cash, "");
}

void SettlementManager::RefreshCardPage() {
    if (MoneyTable* table = cashTable.Get()) table->SetDisplay(E_PaymentType::Card, GetPosInputValue());
}

// --- the counter buttons ---

void SettlementManager::OnCounterButton(const std::string& btnID) {
    GameTool::Log("点击按钮： " + btnID);
    const std::vector<std::string> parts = Split(btnID, ',');
    if (parts.size() < 2) {
        GameTool::LogWarning("Unexpected message format: " + btnID);
        return;
    }
    if (parts[0] == "num") {
        OnPosDigit(parts[1]);
    } else if (parts[0] == "cash") {
        OnCashButton(parts[1]);
    } else if (parts[0] == "function") {
        OnPosFunction(parts[1], btnID);
    } else {
        GameTool::LogWarning("意外的按键" + btnID);
    }
}

void SettlementManager::OnPosDigit(const std::string& part) {
    int digit = -1;
    // A number that parses but has more than one digit, such as "12", is refused too, since the
    // input takes one character at a time.
    if (!InvariantNumber::TryParseInt(part, digit) || digit < 0 || digit > 9) {
        GameTool::LogWarning("Invalid number format: " + part);
        return;
    }
    PlaySound(PosKeySound);
    // The input works on posCost itself, which RefreshCardPage then shows; a digit too many is
    // only logged.
    co::PosInput input(posCost);
    if (input.Digit(static_cast<char>('0' + digit)) == co::PosInput::Result::TooLong)
        GameTool::LogWarning("超过四位数字");
    RefreshCardPage();
}

void SettlementManager::OnCashButton(const std::string& part) {
    float value = 0.0f;
    if (!InvariantNumber::TryParseFloat(part, value)) {
        GameTool::LogWarning("Invalid cash amount format: " + part);
        return;
    }
    // Pieces below 1 sound like coins, so 0.5 is a coin and 1 a note. The sound comes even when
    // AddCash ignores the piece.
    PlaySound(value < 1.0f ? CoinSound : NoteSound);
    AddCash(value);
    RefreshCashPage();
}

void SettlementManager::OnPosFunction(const std::string& name, const std::string& btnID) {
    co::PosInput input(posCost);
    if (name == ".") {
        input.Dot();
        RefreshCardPage();
        PlaySound(PosKeySound);
    } else if (name == "back") {
        input.Back();
        RefreshCardPage();
        PlaySound(PosKeySound);
    } else if (name == "clear") {
        input.Clear();
        RefreshCardPage();
        PlaySound(PosKeySound);
    } else if (name == "ok") {
        const std::string text = GetPosInputValue();
        // Text that is no amount gives the error sound and stays as typed, so the player can
        // correct it.
        const std::optional<std::int64_t> typed = co::PosInput::ParseCents(text);
        if (!typed) {
            GameTool::LogWarning("Invalid card amount format: " + text);
            PlaySound(PosErrorSound);
            return;
        }
        // Only a card payment in progress can be completed on the terminal.
        if (settlementType == static_cast<int>(E_PaymentType::Card) && *typed == CounterPriceCents()) {
            PlaySound(PosKeySound);
            CompleteThePosCounter();
        } else {
            PlaySound(PosErrorSound);
        }
    } else if (name == "cashback") {
        BackCash();
        RefreshCashPage();
    } else if (name == "cashclear") {
        ClearCashToTable();
    } else if (name == "cashok") {
        CompleteCashCounter();
    } else {
        GameTool::LogWarning("意外的功能" + btnID);
    }
}

// --- completing ---

void SettlementManager::BookPayment(std::int64_t saleCents, std::int64_t lossCents, const char* scene) {
    const std::string message = "【" + GetGoodsInfo() + "】";
    DataManager::AddMoney(co::FromCents(saleCents), scene, message);
    if (lossCents > 0) DataManager::AddMoney(-co::FromCents(lossCents), OverGivenScene, message);
    // Paid customers are not brought back by the next start: the record ends in the frame of the booking,
    // and the store writes a frame's changes together.
    if (const auto* customer = dynamic_cast<const Npc_InShop*>(servedCustomer_.Get()))
        if (Npc_Behaviour* brain = customer->myBrain.Get()) brain->DeleteSaveData();
}

void SettlementManager::CompleteCashCounter() {
    if (settlementType != static_cast<int>(E_PaymentType::Cash)) return;
    const MoneyTable* table = cashTable.Get();
    const std::int64_t total = CounterPriceCents();
    const std::int64_t received = co::ToCents(table ? table->receivedCash : 0.0f);
    const std::int64_t given = CurrentChangeCents();
    // Example: 20.00 received for goods of 12.50 makes 2000 - 1250 = 750 cents due. If the change
    // laid out is not accepted, the settlement stays open and the player can go on adding or
    // taking back pieces.
    const std::int64_t due = received - total;
    if (!co::ChangeAccepted(given, due)) return;
    GameTool::Log("结算成功: 赚了" + co::CentsText(received - given));
    BookPayment(total, co::OverGivenCents(given, due), CashScene);
    DestroyCash();
    CompleteCounter();
}

// Both the terminal's ok button and the cashier end here, so automatic checkouts are booked under
// the card scene as well, with no loss.
void SettlementManager::CompleteThePosCounter() {
    const std::int64_t total = CounterPriceCents();
    GameTool::Log("结算成功: 赚了" + co::CentsText(total));
    BookPayment(total, 0, CardScene);
    posCost.clear();
    if (MoneyTable* table = cashTable.Get()) table->SetDisplay(E_PaymentType::None, "");
    CompleteCounter();
}

// Runs after the booking, because it drops the scanned goods. The payment type is already None
// when the shop and the listeners are told, so they find the counter free.
void SettlementManager::CompleteCounter() {
    if (MoneyTable* table = cashTable.Get()) table->SetDisplay(E_PaymentType::None, "");
    settlementType = static_cast<int>(E_PaymentType::None);
    DataManager::AddExp(1);
    waitCashProducts.clear();
    if (ShopManager* shop = ShopManager::Instance()) shop->OnSettlementOver();
    EventDispatcher::TriggerEvent(E_MessageType::SwitchCounterUIPanel, static_cast<int>(E_PaymentType::None));
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::CashCounter, 1);
    // Raised only when the player did the checkout, not for the cashier's.
    if (!onAutoState) EventDispatcher::TriggerEvent(E_MessageType::顾客结账完毕);
    // This customer is done; the counter takes the next one's goods.
    servedCustomer_.Reset();
    servedProducts_.clear();
}

// --- the cashier ---

void SettlementManager::EnterAutoState() {
    onAutoState = true;
    const MoneyTable* table = cashTable.Get();
    if (table && table->HasProductOnTable()) StartAutoCheckout();
}

// Returns false and changes nothing while a checkout runs; the worker repeats the call each frame
// until it gets true.
bool SettlementManager::QuitAutoState() {
    if (onAutoProcess) return false;
    hasWoker = false;
    onAutoState = false;
    return true;
}

void SettlementManager::StartAutoCheckout() {
    // The cashier taking over and the last product landing may both ask: one checkout runs.
    if (onAutoProcess) return;
    // Set before the routine starts, so a second request in the same frame is already turned away.
    onAutoProcess = true;
    StartRoutine(AutoCheckout());
}

Routine SettlementManager::AutoCheckout() {
    onAutoProcess = true;
    // Reset for each checkout, or the 1 left by the last one would end the wait below at once.
    autoCashStep = 0;
    co_await WaitSeconds{AutoStartSeconds};
    // The table clears the goods in a routine of its own; the settlement that follows sets
    // autoCashStep to 1.
    if (MoneyTable* table = cashTable.Get()) table->StartRoutine(table->AutoDiDiProducts());
    // The wait also ends when the counter or the customer is gone. Then nothing is booked, and the
    // process flag is released so that the worker can still leave.
    co_await WaitUntil{[this] { return autoCashStep == 1 || !cashTable || !servedCustomer_; }};
    if (autoCashStep != 1) {
        onAutoProcess = false;
        co_return;
    }
    // The + 1 makes the largest number of key presses reachable.
    const int presses = Random::Range(AutoKeyPressesMin, AutoKeyPressesMax + 1);
    for (int i = 0; i < presses; ++i) {
        if (MoneyTable* table = cashTable.Get())
            table->PlayAudio(PosKeySound, AutoKeyMinDistance, AutoKeyMaxDistance);
        co_await WaitSeconds{Random::Range(AutoKeyPauseMin, AutoKeyPauseMax)};
    }
    co_await WaitSeconds{AutoFinishSeconds};
    CompleteThePosCounter();
    // Released only after the booking, so onAutoState cannot be switched off while CompleteCounter
    // still reads it.
    onAutoProcess = false;
}

void SettlementManager::PlayNpcAnnoyanceAudio() {
    if (MoneyTable* table = cashTable.Get()) table->PlayAudio();
}

}  // namespace mm
