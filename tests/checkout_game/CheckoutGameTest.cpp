// The checkout in the booted game, with real customers: a paid customer's saved record ends in the frame
// its money is booked, so a game stopped at any moment afterwards neither loses the money nor brings the
// customer back to pay again.

#include <string>
#include <vector>

#include "customers/CheckoutRules.h"
#include "customers/MoneyTable.h"
#include "customers/NpcManager.h"
#include "customers/NpcSaveData.h"
#include "customers/Npc_Behaviour.h"
#include "customers/Npc_InShop.h"
#include "customers/SettlementManager.h"
#include "data/DataManager.h"
#include "data/ItemData.h"
#include "framework/GameTool.h"
#include "host/PrefStore.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/StorageType.h"
#include "startup/ShopGameFixture.h"

namespace mm::test {
namespace {

class CheckoutGame : public ShopGameFixture {
protected:
    static std::vector<ProductItem*> CounterGoods() {
        std::vector<ProductItem*> goods;
        GameObject* area = SettlementManager::Instance()->CashTable()->ProductParent();
        for (int i = 0; i < area->childCount(); ++i)
            if (ProductItem* p = area->child(i)->GetComponent<ProductItem>()) goods.push_back(p);
        return goods;
    }
};

TEST_F(CheckoutGame, APaidCustomersRecordEndsWithTheBookingAndIsNotBroughtBack) {
    BootToShop();
    StockRacks();
    ShopManager::Instance()->SetActive(true);
    SettlementManager* checkout = SettlementManager::Instance();
    ASSERT_NE(checkout, nullptr);
    // The first customer lays its basket; every product is scanned.
    ASSERT_TRUE(StepUntil([&] { return checkout->AllGoodsLaid(); }, 300.0));
    auto* customer = dynamic_cast<Npc_InShop*>(checkout->ServedCustomer());
    ASSERT_NE(customer, nullptr);
    const std::string record = customer->myBrain->npcID;
    EXPECT_TRUE(GameTool::HasKey(record));
    for (ProductItem* p : CounterGoods())
        checkout->CounterProduct(p);
    ASSERT_NE(checkout->settlementType, 0);
    const std::int64_t total = checkout->CounterPriceCents();
    const std::int64_t before = checkout::ToCents(DataManager::GetCurrentMoney());
    if (checkout->settlementType == static_cast<int>(E_PaymentType::Cash)) {
        checkout->cashTable->receivedCash = checkout->GetCounterPrice();
        checkout->OnCounterButton("function,cashok");
    } else {
        for (const char c : checkout::CentsText(total))
            checkout->OnCounterButton(c == '.' ? std::string("function,.") : "num," + std::string(1, c));
        checkout->OnCounterButton("function,ok");
    }
    // In the same frame: the money is booked and the customer's record is gone.
    EXPECT_EQ(checkout::ToCents(DataManager::GetCurrentMoney()) - before, total);
    EXPECT_FALSE(GameTool::HasKey(record));
    // The next write of the store, then the game is stopped before the customer has walked out.
    Step(1);
    PrefStore::Get().Flush();
    Restart();
    Step(60);
    EXPECT_EQ(checkout::ToCents(DataManager::GetCurrentMoney()) - before, total);
    EXPECT_FALSE(GameTool::HasKey(record));
    EXPECT_EQ(NpcSaveData::RemoveEntry(GameTool::GetString(NpcSaveData::IndexKey, NpcSaveData::DefaultIndex),
                                       record),
              GameTool::GetString(NpcSaveData::IndexKey, NpcSaveData::DefaultIndex));
}

}  // namespace
}  // namespace mm::test
