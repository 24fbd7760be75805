#pragma once
// The checkout in progress: the products scanned for the customer at the counter, the cash it handed over,
// the change the player has placed, the amount typed on the terminal, and the automatic mode in which a
// hired cashier serves customers without the player. Lives on the singleton host (slot 9).
//
// One checkout: the first customer in the queue lays its goods on the counter; the player scans them one
// by one; once the last of them has been laid and the counter is empty the settlement starts, in cash (60
// %) or by card (40 %); correct change or the exact amount on the terminal books the money and completes
// the counter.
//
// What it guards beyond the plain sequence:
// - only the goods the served customer laid on the counter scan; goods anywhere else never do, and with
//   nobody at the counter nothing does;
// - the settlement waits for the customer's last product, so a quick scan never charges half a basket;
// - one automatic checkout at a time;
// - the money is booked and the customer's saved record ends in the same frame, so that the preference
//   store writes both or neither: a game quit after paying never brings the customer back to pay again;
// - amounts are compared in whole cents. Change given over the change due (by less than 20, which the
//   counter accepts) is booked as a loss of its own, so the sale stays the day's income.

#include <cstdint>
#include <string>
#include <vector>

#include "customers/E_PaymentType.h"
#include "data/ProductData.h"
#include "framework/ComponentSingleton.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

class MoneyTable;
class ProductItem;
class ShopManager;
class Transform;

class SettlementManager final : public ComponentSingleton<SettlementManager> {
public:
    // --- sounds ---
    static constexpr const char* ScanSound = "扫描商品价格";
    static constexpr const char* DrawerSound = "收银托盘打开（收取顾客纸钱时）";
    static constexpr const char* PosKeySound = "点击pos机按钮声音";
    static constexpr const char* PosErrorSound = "输入错误（pos金额不对时）";
    static constexpr const char* CoinSound = "结账时点击硬币";
    static constexpr const char* NoteSound = "结账时点击纸币";
    // --- rules ---
    static constexpr const char* ScannerObjectName = "SettlementController";
    static constexpr const char* MoneyPrefabPrefix = "ItemPrefabs/Money/";
    // Draws above this pay in cash (60 %), the others by card.
    static constexpr float CardShare = 0.4f;
    static constexpr float MoneyScale = 0.1f;
    static constexpr float MoneyStackStep = 0.004f;
    static constexpr float MoneyTurnSeconds = 0.01f;
    static constexpr float MoneyPlaceSeconds = 0.5f;
    static constexpr float MoneyBackSeconds = 0.1f;
    static constexpr float MoneyBackDestroySeconds = 0.5f;
    static constexpr float MoneyClearSeconds = 0.5f;
    static constexpr float MoneyClearStagger = 0.05f;
    static constexpr const char* CashScene = "cash";
    static constexpr const char* CardScene = "pos";
    // Booked for change given over the change due (a cost of the day, not a sale).
    static constexpr const char* OverGivenScene = "cash_overchange";
    // --- the automatic checkout ---
    static constexpr float AutoStartSeconds = 0.8f;
    static constexpr int AutoKeyPressesMin = 4;
    static constexpr int AutoKeyPressesMax = 7;
    static constexpr float AutoKeyPauseMin = 0.1f;
    static constexpr float AutoKeyPauseMax = 0.4f;
    static constexpr float AutoKeyMinDistance = 1.0f;
    static constexpr float AutoKeyMaxDistance = 30.0f;
    static constexpr float AutoFinishSeconds = 1.0f;

    // --- fields (in their declared order) ---
    Handle<MoneyTable> cashTable;
    std::vector<ProductData> waitCashProducts;
    std::vector<float> cashList;
    std::vector<Handle<GameObject>> cashNodeList;
    Handle<GameObject> holdProduct;
    int settlementType = static_cast<int>(E_PaymentType::None);
    std::vector<float> cashCostList{50.0f, 20.0f, 10.0f, 5.0f, 1.0f, 0.5f, 0.25f, 0.1f, 0.05f, 0.01f};
    std::vector<std::string> posCost{"0"};
    bool hasWoker = false;
    bool onAutoState = false;
    bool onAutoProcess = false;
    int autoCashStep = 0;

    // --- properties ---
    bool HasWoker() const { return hasWoker; }
    void HasWoker(bool value) { hasWoker = value; }
    bool OnAutoState() const { return onAutoState; }
    Transform* TableTrasnform() const;
    MoneyTable* CashTable() const { return cashTable.Get(); }
    void SetCashTable(MoneyTable* table);

    // --- the goods ---
    // A customer lays a product on the counter; theLastOne marks the last of its basket.
    void AddProductsToArea(ProductItem* product, bool theLastOne);
    // Scans one product (the scanner and the automatic scan).
    void CounterProduct(ProductItem* product);
    // Whether a product may be scanned now: laid by the served customer, on the counter, not yet scanned.
    bool CanScan(const ProductItem* product) const;
    // Every product of the served customer has been laid down.
    bool AllGoodsLaid() const { return allGoodsLaid_; }
    // The counter holds no product any more: the payment is taken once the served customer's last
    // product has been laid (and scanned), and only once per customer.
    void OnCounterEmptied();
    // The customer whose goods the counter takes now (its Npc_InShop), or nullptr.
    Component* ServedCustomer() const { return servedCustomer_.Get(); }

    // --- the settlement ---
    void StartSettlement();
    void StartCashSettlement();
    void StartCardSettlement();
    float GetRandomCash();
    float GetCounterPrice() const;
    std::int64_t CounterPriceCents() const;
    void AddCash(float cash);
    void BackCash();
    void DestroyCash();
    float GetCurrentChange() const;
    std::int64_t CurrentChangeCents() const;
    std::string GetPosInputValue() const;
    void OnCounterButton(const std::string& btnID);
    std::string GetGoodsInfo() const;

    // --- the cashier (automatic mode) ---
    void EnterAutoState();
    bool QuitAutoState();
    void PlayNpcAnnoyanceAudio();

    // --- lifecycle ---
    void Awake() override;
    void OnDestroy() override;

private:
    void CompleteCashCounter();
    void CompleteThePosCounter();
    void CompleteCounter();
    void OnPosDigit(const std::string& part);
    void OnPosFunction(const std::string& name, const std::string& btnID);
    void OnCashButton(const std::string& part);
    void ClearCashToTable();
    void RefreshCashPage();
    void RefreshCardPage();
    // Books the customer's payment and ends its saved record in one step.
    void BookPayment(std::int64_t saleCents, std::int64_t lossCents, const char* scene);
    // A new customer at the counter starts a fresh checkout.
    void BeginCustomer(const Handle<Component>& customer);
    void StartAutoCheckout();
    Routine AutoCheckout();
    void OnShopStarted(ShopManager* shop);
    static void PlaySound(const char* clip);

    Handle<Component> servedCustomer_;
    std::vector<Handle<GameObject>> servedProducts_;
    bool allGoodsLaid_ = false;
    bool settlementStarted_ = false;
};

}  // namespace mm
