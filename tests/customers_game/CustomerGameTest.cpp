// Customers in the real game, headless: racks stocked, the shop opened, customers walking in through the
// door, taking goods at the labels' prices and queueing; a game killed with customers inside brings them
// back with a true in-shop count, and once they are served the day can end.

#include <string>
#include <vector>

#include "boot/GameBoot.h"
#include "customers/NpcManager.h"
#include "customers/NpcSaveData.h"
#include "customers/Npc_InShop.h"
#include "data/DataManager.h"
#include "data/ItemData.h"
#include "framework/GameTool.h"
#include "host/Engine.h"
#include "host/Scene.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/StorageType.h"
#include "startup/StartupFixture.h"

namespace mm::test {
namespace {

using S = E_NpcInShopBehaviourState;

class CustomerGame : public StartupFixture {
protected:
    void BootToShop() {
        Boot();
        ASSERT_TRUE(StepUntil([&] { return InShopScene() && ShopManager::Instance() && RackManager::Instance(); }));
    }
    void Restart() {
        engine.reset();
        ResetGameState();
        engine = std::make_unique<Engine>();
        engine->SetSimulatedTime(true);
        engine->clock().UseFixed(FixedUnixTime);
        engine->clock().SetUtcOffset(0);
        boot::GameBoot::Register(*engine);
        BootToShop();
    }
    // Fills every layer of up to `racks` racks with the first goods that fit it; answers the goods count.
    static int StockRacks(int racks) {
        int stocked = 0;
        int done = 0;
        for (const Handle<RackItem>& h : RackManager::Instance()->allRacks) {
            RackItem* rack = h.Get();
            if (!rack || done >= racks) continue;
            ++done;
            for (const Handle<RackLayout>& l : rack->layoutScripts) {
                RackLayout* layer = l.Get();
                if (!layer) continue;
                for (int id = 0; id < ItemData::ItemCount(); ++id) {
                    E_GoodsType type{};
                    if (!ItemData::ReadType(id, type) || static_cast<int>(type) > 3) continue;
                    if (!layer->CanIn(id, GoodsStorageType(type))) continue;
                    layer->AddGoods(id, layer->maxContainers);
                    stocked += layer->hasCount;
                    break;
                }
            }
        }
        return stocked;
    }
    std::vector<Npc_InShop*> LiveCustomers() const {
        std::vector<Npc_InShop*> out;
        const Scene& scene = engine->activeScene();
        for (int i = 0; i < scene.rootCount(); ++i)
            for (Npc_InShop* c : scene.root(i)->GetComponentsInChildren<Npc_InShop>(true))
                if (c->countsInShop()) out.push_back(c);
        return out;
    }
    static Npc_InShop* Front() {
        ShopManager* shop = ShopManager::Instance();
        return shop && !shop->usedPaymentList.empty()
                   ? dynamic_cast<Npc_InShop*>(shop->usedPaymentList.front().Get())
                   : nullptr;
    }
    // The counter's part of a checkout: scanned, settling, paid, done.
    void ServeFront() {
        ShopManager* shop = ShopManager::Instance();
        shop->OnTakeMoney();
        shop->OnSubmitGoods();
        StepUntil([] { return false; }, 0.5);
        shop->OnSettlementStart(1);
        StepUntil([] { return false; }, 0.7);
        shop->OnSettlementOver();
        StepUntil([] { return false; }, 2.0);
    }
};

TEST_F(CustomerGame, StockedRacksAndAnOpenShopBringCustomersWhoQueueWithGoodsAtTheLabelsPrices) {
    BootToShop();
    ASSERT_GT(StockRacks(2), 0);
    ShopManager::Instance()->SetActive(true);
    ASSERT_TRUE(StepUntil([] { return Front() != nullptr; }, 180.0));
    Npc_InShop* c = Front();
    ASSERT_FALSE(c->onBuyGoods.empty());
    for (const NpcGoods& g : c->onBuyGoods) {
        EXPECT_FLOAT_EQ(g.price, DataManager::GetProductPrice(g.id, ItemData::ReadFloat(g.id, "price", 0.0f)));
        ASSERT_TRUE(g.model);
        EXPECT_EQ(g.model->GetComponent<ProductItem>()->id, g.id);
    }
    EXPECT_EQ(NpcManager::Instance()->InShopNpcCount(), static_cast<int>(LiveCustomers().size()));
    EXPECT_LE(NpcManager::Instance()->InShopNpcCount(), 3 * NpcManager::CounterLevel());
}

TEST_F(CustomerGame, KilledWithThreeCustomersInsideTheyComeBackAndTheDayCanStillEnd) {
    BootToShop();
    ASSERT_GT(StockRacks(3), 0);
    ShopManager::Instance()->SetActive(true);
    // Three saved customers: they hold goods.
    auto savedCount = [] {
        const auto index = NpcSaveData::ParseIndex(GameTool::GetString(NpcSaveData::IndexKey, "0@-1"));
        return index ? index->count : 0;
    };
    ASSERT_TRUE(StepUntil([&] { return savedCount() >= 3; }, 240.0));
    const int saved = savedCount();
    GameTool::Save();
    Restart();
    ASSERT_TRUE(StepUntil([&] { return NpcManager::Instance() && NpcManager::Instance()->InShopNpcCount() >= saved; }, 10.0));
    ShopManager::Instance()->SetActive(false);
    Step(5);
    EXPECT_EQ(NpcManager::Instance()->InShopNpcCount(), saved);
    EXPECT_EQ(static_cast<int>(LiveCustomers().size()), saved);
    for (Npc_InShop* c : LiveCustomers())
        EXPECT_FALSE(c->onBuyGoods.empty());
    // Served one after the other, they leave; the count falls to 0 and the day can end.
    for (int i = 0; i < saved; ++i) {
        ASSERT_TRUE(StepUntil([] { return Front() && Front()->State() == S::正在结算; }, 60.0)) << i;
        ServeFront();
    }
    ASSERT_TRUE(StepUntil([] { return NpcManager::Instance()->InShopNpcCount() == 0; }, 10.0));
    EXPECT_EQ(GameTool::GetString(NpcSaveData::IndexKey), "0@");
}

}  // namespace
}  // namespace mm::test
