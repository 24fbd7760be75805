// The checkout on the real counter: which goods scan, when the payment starts, cash with change and card on
// the terminal through the counter buttons, the order of completing, the cashier's automatic checkout, and
// a thousand random checkouts whose booked money adds up to the cent.

#include <random>

#include "checkout/CheckoutFixture.h"
#include "customers/CashTableScreenUI.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "host/l10n/NumberFormat.h"
#include "host/ui/Text.h"

namespace mm::test {
namespace {

using co_type = E_PaymentType;

class Settlement : public CheckoutFixture {};

// Payment needs two things at once: the product laid with the last-product flag (the true
// argument), and every laid product scanned. The first product is scanned alone to show that an
// empty counter is not enough.
TEST_F(Settlement, ThePaymentWaitsForTheCustomersLastProductAndAnEmptyCounter) {
    ProductItem* first = Product(1, 1.10f);
    checkout->AddProductsToArea(first, false);
    EXPECT_TRUE(first->IsHightLightOn());
    checkout->CounterProduct(first);
    // Scanned before the second product landed: the basket is not complete.
    EXPECT_EQ(checkout->waitCashProducts.size(), 1u);
    EXPECT_EQ(checkout->settlementType, 0);
    EXPECT_NE(shop->currentPaymentState, ShopManager::PaymentSettlementStart);
    EXPECT_FALSE(first->IsHightLightOn());

    ProductItem* second = Product(2, 2.10f);
    checkout->AddProductsToArea(second, true);
    // Two products were laid and one is already scanned, so hasCount holds what still waits for
    // its scan, not what was laid.
    EXPECT_EQ(table->hasCount, 1);
    ScanAll({second}, co_type::Cash);
    EXPECT_EQ(checkout->settlementType, static_cast<int>(co_type::Cash));
    EXPECT_EQ(shop->currentPaymentState, ShopManager::PaymentSettlementStart);
    EXPECT_EQ(checkout->CounterPriceCents(), 320);
    EXPECT_EQ(checkout->GetGoodsInfo(), "Sell[ID:1][Value:1.1];Sell[ID:2][Value:2.1];");
}

TEST_F(Settlement, OnlyTheServedCustomersGoodsOnTheCounterScan) {
    // Goods on a shelf (never laid on the counter) do not scan.
    ProductItem* shelf = Product(5, 4.0f);
    EXPECT_FALSE(checkout->CanScan(shelf));
    checkout->CounterProduct(shelf);
    EXPECT_TRUE(checkout->waitCashProducts.empty());

    // With nobody at the counter, goods put there start nothing.
    shop->usedPaymentList.clear();
    ProductItem* stray = Product(6, 2.0f);
    checkout->AddProductsToArea(stray, true);
    EXPECT_FALSE(checkout->CanScan(stray));
    checkout->CounterProduct(stray);
    EXPECT_TRUE(checkout->waitCashProducts.empty());
    EXPECT_EQ(checkout->settlementType, 0);
    EXPECT_EQ(shop->currentPaymentState, ShopManager::PaymentReset);

    // The next customer's goods scan; what the one before left behind is cleared away.
    NextCustomer();
    const std::vector<ProductItem*> goods = Lay({2.5f});
    EXPECT_TRUE(checkout->CanScan(goods[0]));
    EXPECT_EQ(table->hasCount, 1);
    ScanAll(goods, co_type::Card);
    EXPECT_EQ(checkout->CounterPriceCents(), 250);
    // The same product twice is ignored.
    checkout->CounterProduct(goods[0]);
    EXPECT_EQ(checkout->waitCashProducts.size(), 1u);
}

TEST_F(Settlement, CashChangeIsAcceptedFromExactToJustUnderTwentyOverAndTheLossIsACost) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        bool accepted;
        // Income gets the full basket total even when too much change is given; the excess goes to
        // the other cost as a negative number. For the ten, 1000 - 180 = 820 is lost, and the
        // balance moves by 320 - 820 = -500.
        std::int64_t income;     // cents added to the day's income
        std::int64_t otherCost;  // cents added to the day's other cost
    };
    const std::vector<Case> cases = {
        {"exact", {"1", "0.5", "0.25", "0.05"}, true, 320, 0},
        {"short", {"1", "0.5", "0.25"}, false, 0, 0},
        {"ten", {"10"}, true, 320, -820},
        {"19.95 over", {"20", "1", "0.5", "0.25"}, true, 320, -1995},
        {"20 over", {"20", "1", "0.5", "0.25", "0.05"}, false, 0, 0},
    };
    for (const Case& c : cases) {
        NextCustomer();
        // The scan has to come before receivedCash is set: starting the payment fills in the
        // handed-over cash itself, as the random checkouts below rely on, and would overwrite the
        // five.
        ScanAll(Lay({3.20f}), co_type::Cash);
        // The customer of the example hands over a five.
        table->receivedCash = 5.0f;
        const std::int64_t money = MoneyCents();
        const std::int64_t income = checkout::ToCents(DataManager::Income());
        const std::int64_t other = checkout::ToCents(DataManager::OtherCost());
        for (const std::string& piece : c.pieces)
            Press("cash," + piece);
        Press("function,cashok");
        EXPECT_EQ(MoneyCents() - money, c.income + c.otherCost) << c.name;
        EXPECT_EQ(checkout::ToCents(DataManager::Income()) - income, c.income) << c.name;
        EXPECT_EQ(checkout::ToCents(DataManager::OtherCost()) - other, c.otherCost) << c.name;
        EXPECT_EQ(checkout->settlementType, c.accepted ? 0 : static_cast<int>(co_type::Cash)) << c.name;
        if (!c.accepted) {
            // Taking the change back and giving the right change completes.
            Press("function,cashclear");
            EXPECT_TRUE(checkout->cashList.empty());
            GiveChange(180);
            Press("function,cashok");
            EXPECT_EQ(checkout->settlementType, 0) << c.name;
            // Measured from before the refused attempt, so it also shows that the refusal booked
            // nothing and the sale was booked once.
            EXPECT_EQ(MoneyCents() - money, 320) << c.name;
        }
        Step(40);
    }
}

TEST_F(Settlement, ThePlacedChangeShowsGreenWhenAcceptedAndUndoTakesTheLastPieceBack) {
    ScanAll(Lay({3.20f}), co_type::Cash);
    table->receivedCash = 5.0f;
    auto* screens = table->ScreenUI();
    GiveChange(179);
    ASSERT_NE(screens->t_CashGivingPriceText.Get(), nullptr);
    EXPECT_EQ(screens->t_CashGivingPriceText->text(), "1.79");
    EXPECT_EQ(screens->t_CashGivingPriceText->color(), CashTableScreenUI::RefusedColor);
    Press("cash,0.01");
    EXPECT_EQ(screens->t_CashGivingPriceText->color(), CashTableScreenUI::AcceptedColor);
    EXPECT_EQ(screens->t_CashChangePriceText->text(), "1.80");
    Press("function,cashback");
    // Undo removes the 0.01 placed last and leaves the rest: 180 - 1 = 179. The colour has to be
    // judged anew after an undo too, not just when a piece is added.
    EXPECT_EQ(checkout->CurrentChangeCents(), 179);
    EXPECT_EQ(screens->t_CashGivingPriceText->color(), CashTableScreenUI::RefusedColor);
    // The pieces are money models stacked on the counter.
    Step(40);
    EXPECT_EQ(checkout->cashNodeList.size(), checkout->cashList.size());
}

TEST_F(Settlement, ACardPaymentNeedsTheExactTotalOnTheTerminal) {
    ScanAll(Lay({10.0f, 2.30f}), co_type::Card);
    auto* screens = table->ScreenUI();
    EXPECT_EQ(screens->ScreenMode(), co_type::Card);
    EXPECT_EQ(screens->t_CardTotalPriceText->text(), "12.30");
    const std::int64_t money = MoneyCents();
    Press("function,ok");  // "0"
    Type("12.31");
    EXPECT_EQ(screens->t_PosTotalPriceText->text(), "12.31");
    Press("function,ok");
    EXPECT_EQ(MoneyCents(), money);
    EXPECT_EQ(checkout->settlementType, static_cast<int>(co_type::Card));
    Press("function,clear");
    Press("function,.");
    Press("function,ok");  // a lone "." is no amount
    EXPECT_EQ(checkout->settlementType, static_cast<int>(co_type::Card));
    Press("function,back");
    // Typed without the final zero: the amount is compared by value, 12.3 being 1230 cents, not
    // against the shown text 12.30.
    Type("12.3");
    Press("function,ok");
    EXPECT_EQ(MoneyCents() - money, 1230);
    EXPECT_EQ(checkout->settlementType, 0);
    EXPECT_EQ(checkout->GetPosInputValue(), "0");
    EXPECT_EQ(screens->ScreenMode(), co_type::None);
}

TEST_F(Settlement, MalformedButtonsChangeNothing) {
    ScanAll(Lay({1.0f}), co_type::Cash);
    const std::int64_t money = MoneyCents();
    for (const char* button : {"cash", "cash,abc", "num,x", "num,12", "function,nope", "coin,1", ""})
        Press(button);
    EXPECT_TRUE(checkout->cashList.empty());
    EXPECT_EQ(checkout->GetPosInputValue(), "0");
    // The terminal's ok completes nothing while the customer pays cash.
    Type("1");
    // The 1 typed equals the total of 1.00, so the amount is right and only the cash payment can
    // hold the checkout back.
    Press("function,ok");
    EXPECT_EQ(MoneyCents(), money);
    EXPECT_EQ(checkout->settlementType, static_cast<int>(co_type::Cash));
}

TEST_F(Settlement, CompletingAddsExperienceThenEndsTheProgressThenCountsTheTask) {
    // A snapshot taken inside a listener. scanned starts at 99 and task at -1, neither of which
    // the checks accept, so a message that never arrives fails the test.
    struct Seen {
        int exp = -1;
        std::size_t scanned = 99;
        int progress = -1;
        int task = -1;
    } atPanel, atDone;
    const int exp = DataManager::GetCurrentExp();
    const int task = ServedTaskCount();
    ASSERT_GE(task, 0);
    // The order can't be read off the end state, so each listener copies the values at the moment
    // its message comes. Only panel type 0 is recorded; other panel switches are ignored.
    EventDispatcher::AddListener(E_MessageType::SwitchCounterUIPanel, this, [&](int type) {
        if (type == 0)
            atPanel = {DataManager::GetCurrentExp(), checkout->waitCashProducts.size(),
                       shop->currentPaymentState, ServedTaskCount()};
    });
    EventDispatcher::AddListener(E_MessageType::顾客结账完毕, this, [&] {
        atDone = {DataManager::GetCurrentExp(), checkout->waitCashProducts.size(), shop->currentPaymentState,
                  ServedTaskCount()};
    });
    ScanAll(Lay({4.0f}), co_type::Card);
    Type("4");
    Press("function,ok");
    EXPECT_EQ(atPanel.exp, exp + 1);
    EXPECT_EQ(atPanel.scanned, 0u);
    EXPECT_EQ(atPanel.progress, ShopManager::PaymentSettlementOver);
    // The panel message still sees the old task count and the later one sees it raised by one,
    // which places the counting between the two.
    EXPECT_EQ(atPanel.task, task);
    EXPECT_EQ(atDone.task, task + 1);
    // Both lambdas refer to locals of this test and must be gone before it returns. The template
    // argument repeats the listener's parameters: int for the panel message, none for the other.
    EventDispatcher::RemoveListener<int>(E_MessageType::SwitchCounterUIPanel, this);
    EventDispatcher::RemoveListener<>(E_MessageType::顾客结账完毕, this);
}

TEST_F(Settlement, TheCashierRunsOneAutomaticCheckoutAndBooksTheExactTotalOnce) {
    const std::int64_t money = MoneyCents();
    checkout->HasWoker(true);
    std::vector<ProductItem*> goods{Product(1, 2.0f), Product(2, 3.5f)};
    checkout->AddProductsToArea(goods[0], false);
    // The cashier takes over while the basket is still being laid, then the last product lands.
    checkout->EnterAutoState();
    EXPECT_TRUE(checkout->onAutoProcess);
    checkout->AddProductsToArea(goods[1], true);
    // A running checkout can't be left: the quit is refused, and the second EnterAutoState below
    // must not start another run beside it.
    EXPECT_FALSE(checkout->QuitAutoState());
    checkout->EnterAutoState();
    // The sum is 6.1 seconds, enough for both products to be scanned and the payment completed
    // without a button press.
    StepSeconds(0.8 + 2 * 0.5 + 7 * 0.4 + 1.0 + 0.5);
    EXPECT_FALSE(checkout->onAutoProcess);
    EXPECT_EQ(MoneyCents() - money, 550);
    EXPECT_EQ(checkout->settlementType, 0);
    EXPECT_EQ(shop->currentPaymentState, ShopManager::PaymentSettlementOver);
    StepSeconds(3.0);
    EXPECT_EQ(MoneyCents() - money, 550);
    EXPECT_TRUE(checkout->QuitAutoState());
    EXPECT_FALSE(checkout->HasWoker());
}

// A thousand checkouts with random baskets, payment kinds, handed-over cash and change (right, over by less
// than 20, short, far over): every booking is the basket's total minus the change given over the change
// due, to the cent; the payment kinds and the exact payers come at their shares.
TEST_F(Settlement, AThousandRandomCheckoutsBookTheGoodsMinusTheOverGivenChange) {
    // Two generators are in play: this one picks baskets and change, while Random, seeded anew for
    // each checkout, drives the draws the checkout makes itself. Both seeds are fixed, so a
    // failing n fails again in the next run with the same standard library.
    std::mt19937 rng(20261224);
    int cash = 0;
    int exact = 0;
    int extra = 0;
    constexpr int Checkouts = 1000;
    for (int n = 0; n < Checkouts; ++n) {
        NextCustomer();
        Random::Seed(static_cast<std::uint64_t>(n) + 1);
        std::vector<float> prices(std::uniform_int_distribution<int>(1, 6)(rng));
        std::int64_t total = 0;
        for (float& p : prices) {
            const int cents = std::uniform_int_distribution<int>(1, 3000)(rng);
            p = checkout::FromCents(cents);
            total += cents;
        }
        const std::vector<ProductItem*> goods = Lay(prices);
        // Plain scans that name no payment kind, unlike ScanAll, so the checkout draws cash or
        // card itself and the shares at the end can be measured.
        for (ProductItem* p : goods)
            checkout->CounterProduct(p);
        ASSERT_NE(checkout->settlementType, 0) << n;
        ASSERT_EQ(checkout->CounterPriceCents(), total) << n;
        // The balance is a float: kept small, it holds every cent, so what is compared is the booking.
        GameTool::SetFloat(DataManager::CurrentMoneyKey, 100.0f);
        const std::int64_t before = MoneyCents();
        std::int64_t expected = total;
        if (checkout->settlementType == static_cast<int>(co_type::Cash)) {
            ++cash;
            const std::int64_t received = checkout::ToCents(table->receivedCash);
            ASSERT_GE(received, total) << n;
            if (received == total) ++exact;
            if (received > checkout::CashHandedOverCents(total, 0.5f, 0.0f, 0)) ++extra;
            const std::int64_t due = received - total;
            switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
                case 0:
                    GiveChange(due);
                    break;
                case 1: {
                    // 0 to 1999 is the whole accepted range. With 3.20 to pay, 5.00 received and
                    // 820 over, 10.00 is given back and the expected booking is 320 - 820 = -500.
                    const std::int64_t over = std::uniform_int_distribution<int>(0, 1999)(rng);
                    GiveChange(due + over);
                    expected -= over;
                    break;
                }
                default: {
                    // Wrong first: refused, nothing booked; then the right change.
                    const bool shortChange = due > 0 && rng() % 2 == 0;
                    // Short change lands between 0 and due - 1: with 180 due, 179 minus a rest of
                    // 0 to 179. The division by due is reached only when due is above 0. Too much
                    // change lands 20.00 to 49.99 over, starting just where refusal begins.
                    GiveChange(shortChange
                                   ? due - 1 - static_cast<std::int64_t>(rng() % static_cast<unsigned>(due))
                                   : due + 2000 + static_cast<std::int64_t>(rng() % 3000));
                    Press("function,cashok");
                    ASSERT_EQ(MoneyCents(), before) << n;
                    Press("function,cashclear");
                    GiveChange(due);
                }
            }
            Press("function,cashok");
        } else {
            if (rng() % 3 == 0) {
                Type(checkout::CentsText(total + 1));
                Press("function,ok");
                ASSERT_EQ(MoneyCents(), before) << n;
                // A refused amount stays on the terminal, so it has to be cleared before the right
                // one is typed.
                Press("function,clear");
            }
            Type(checkout::CentsText(total));
            Press("function,ok");
        }
        ASSERT_EQ(checkout->settlementType, 0) << n;
        ASSERT_EQ(MoneyCents() - before, expected) << n;
        Step(31);
    }
    // The tolerances are about three standard deviations wide: for a share of 0.6 in 1000 draws,
    // sqrt(0.6 * 0.4 / 1000) is about 0.0155, against 0.05. Changing a seed or the number of
    // checkouts can move a share out of them.
    EXPECT_NEAR(cash / static_cast<double>(Checkouts), 0.6, 0.05);
    EXPECT_NEAR(exact / static_cast<double>(cash), 0.1, 0.04);
    EXPECT_NEAR(extra / static_cast<double>(cash - exact), 0.2, 0.055);
}

}  // namespace
}  // namespace mm::test

namespace mm::test {
namespace {

class CommaSeparator : public CheckoutFixture {
protected:
    void SetUp() override {
        CheckoutFixture::SetUp();
        l10n::NumberFormat::OverrideDecimalSeparator(',');
    }
    void TearDown() override {
        // The separator outlives the test that set it, so it has to be undone here or tests that
        // run later in this process would show commas.
        l10n::NumberFormat::OverrideDecimalSeparator('\0');
        CheckoutFixture::TearDown();
    }
};

TEST_F(CommaSeparator, TheScreensShowTheSeparatorWhileTheInputKeepsItsPoint) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // Only a text with exactly one point is changed; 1.2.3 is no amount and stays as it is.
    for (const Case& c : {Case{"3.20", "3,20"}, Case{"12", "12"}, Case{"1.2.3", "1.2.3"}, Case{"", ""}})
        EXPECT_EQ(CashTableScreenUI::ReplaceDecimalSeparator(c.text), c.shown) << c.text;

    ScanAll(Lay({1.20f, 2.0f}), E_PaymentType::Card);
    CashTableScreenUI* screens = table->ScreenUI();
    EXPECT_EQ(screens->t_CardTotalPriceText->text(), "3,20");
    Type("3.2");
    EXPECT_EQ(checkout->GetPosInputValue(), "3.2");
    EXPECT_EQ(screens->t_PosTotalPriceText->text(), "3,2");
    const std::int64_t money = MoneyCents();
    Press("function,ok");
    EXPECT_EQ(MoneyCents() - money, 320);
    // The idle page after the next scan.
    NextCustomer();
    // Laid without the last-product flag, so the scan starts no payment and the page with price
    // and running total stays on.
    checkout->AddProductsToArea(Product(3, 4.5f), false);
    checkout->CounterProduct(table->ProductParent()->child(0)->GetComponent<ProductItem>());
    EXPECT_EQ(screens->t_NormalPriceText->text(), "4,50");
    EXPECT_EQ(screens->t_NormalTotalText->text(), "4,50");
}

}  // namespace
}  // namespace mm::test
