// Customers in the real game, headless: racks stocked, the shop opened, customers walking in through the
// door, taking goods at the labels' prices and queueing; a game killed with customers inside brings them
// back with a true in-shop count, and once they are served the day can end.

#include <cmath>
#include <string>
#include <vector>

#include "boot/GameBoot.h"
#include "content/FloorObjects.h"
#include "content/ShopBuilding.h"
#include "customers/NpcManager.h"
#include "customers/NpcSaveData.h"
#include "customers/Npc_InShop.h"
#include "data/DataManager.h"
#include "data/ItemData.h"
#include "data/TimeMangaer.h"
#include "framework/GameTool.h"
#include "framework/UIManager.h"
#include "host/Engine.h"
#include "host/Scene.h"
#include "host/nav/NavMeshHit.h"
#include "host/nav/NavSystem.h"
#include "menus/UI_Hud.h"
#include "menus/UI_SetValue.h"
#include "platform/RemoteController.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/StorageType.h"
#include "startup/ShopGameFixture.h"

namespace mm::test {
namespace {

using S = E_NpcInShopBehaviourState;

class CustomerGame : public ShopGameFixture {
protected:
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
        EXPECT_FLOAT_EQ(g.price,
                        DataManager::GetProductPrice(g.id, ItemData::ReadFloat(g.id, "price", 0.0f)));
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
    ASSERT_TRUE(StepUntil(
        [&] { return NpcManager::Instance() && NpcManager::Instance()->InShopNpcCount() >= saved; }, 10.0));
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

// The display reads the real customers: with people inside at night the day cannot be ended.
TEST_F(CustomerGame, TheDisplayCountsTheRealCustomersAndRefusesTheNextDayWhileTheyAreInside) {
    BootToShop();
    ASSERT_GT(StockRacks(2), 0);
    ShopManager::Instance()->SetActive(true);
    ASSERT_TRUE(StepUntil([] { return NpcManager::Instance()->InShopNpcCount() >= 1; }, 120.0));
    ASSERT_TRUE(UI_Hud::inShopNpcCount);
    EXPECT_EQ(UI_Hud::inShopNpcCount(), NpcManager::Instance()->InShopNpcCount());
    // The price screen's maximum energy usage is the remote value in force.
    EXPECT_FLOAT_EQ(UI_SetValue::MaxEnergyUsage(),
                    static_cast<float>(RemoteController::controlData.maximum_energy_usage_on_set_value));

    TimeMangaer* clock = TimeMangaer::Instance();
    ASSERT_TRUE(clock->DayStart());
    clock->SetTimeScale(60.0f);
    ASSERT_TRUE(StepUntil([&] { return clock->IsNight(); }, 30.0));
    clock->SetTimeScale(1.0f);
    // The clock ran 60 times faster than the customers walk: they are still inside.
    ASSERT_GT(NpcManager::Instance()->InShopNpcCount(), 0);
    const float night = clock->PassedGameTime();
    auto* hud = dynamic_cast<UI_Hud*>(UIManager::Instance()->GetUI(E_UiId::HUD));
    ASSERT_NE(hud, nullptr);
    hud->OnBtnNextDay();
    EXPECT_TRUE(clock->IsNight());
    EXPECT_FLOAT_EQ(clock->PassedGameTime(), night);
    EXPECT_FALSE(UIManager::Instance()->IsShown(E_UiId::DailyCounter));
}

TEST_F(CustomerGame, WallsAndTheGlassFrontKeepCustomersPathsToTheDoorAndTheOpenFloor) {
    using content::ShopBuilding;
    BootToShop();
    Step(3);
    NavSystem& nav = NavSystem::Get();
    ASSERT_TRUE(nav.hasSurface());
    const float doorLeft = ShopBuilding::DoorCenterX - ShopBuilding::DoorWidth * 0.5f;
    const float doorRight = ShopBuilding::DoorCenterX + ShopBuilding::DoorWidth * 0.5f;

    // From the pavement to the far corners of the starting floor: every path crosses the front in the door.
    const glm::vec3 street{ShopBuilding::DoorCenterX, 0.0f, -1.0f};
    for (const glm::vec3 inside :
         {glm::vec3{0.8f, 0.0f, 0.8f}, glm::vec3{ShopBuilding::RightWallX - 0.8f, 0.0f, 0.8f},
          glm::vec3{0.8f, 0.0f, ShopBuilding::Depth - 0.8f}}) {
        std::vector<glm::vec3> corners;
        ASSERT_TRUE(nav.CalculatePath(street, inside, 1.0f, corners)) << inside.x << "," << inside.z;
        corners.insert(corners.begin(), street);
        int crossings = 0;
        for (std::size_t i = 1; i < corners.size(); ++i) {
            const glm::vec3 a = corners[i - 1];
            const glm::vec3 b = corners[i];
            if ((a.z < 0.0f) == (b.z < 0.0f)) continue;
            ++crossings;
            const float x = a.x + (b.x - a.x) * (0.0f - a.z) / (b.z - a.z);
            EXPECT_GT(x, doorLeft) << inside.x << "," << inside.z;
            EXPECT_LT(x, doorRight) << inside.x << "," << inside.z;
        }
        EXPECT_EQ(crossings, 1);
        EXPECT_NEAR(corners.back().x, inside.x, 0.2f);
        EXPECT_NEAR(corners.back().z, inside.z, 0.2f);
    }

    // The walkable floor keeps a customer's clearance from the glass and from the side wall.
    NavMeshHit hit;
    ASSERT_TRUE(nav.SamplePosition({2.0f, 0.0f, 0.02f}, 1.0f, &hit));
    EXPECT_GT(hit.position.z, 0.12f + 0.25f);
    ASSERT_TRUE(nav.SamplePosition({ShopBuilding::RightWallX - 0.02f, 0.0f, 6.0f}, 1.0f, &hit));
    EXPECT_LT(hit.position.x, ShopBuilding::RightWallX - 0.25f);

    // The floor behind the first standing partition is not bought yet: a path there ends on this side.
    std::vector<glm::vec3> corners;
    nav.CalculatePath({1.5f, 0.0f, 6.0f}, {-1.0f, 0.0f, 6.0f}, 1.0f, corners);
    ASSERT_FALSE(corners.empty());
    EXPECT_GT(corners.back().x, 0.0f);
}

// The gift box stands on the open floor and is solid: paths past it go round it instead of through it.
TEST_F(CustomerGame, PathsPastTheGiftBoxGoRoundIt) {
    BootToShop();
    StepUntil([] { return false; }, 1.0);  // a standing obstacle carves after half a second
    const GameObject* gift = GameObject::Find(content::FloorObjects::GiftBoxName);
    ASSERT_NE(gift, nullptr);
    const glm::vec3 at = gift->transform()->Position();
    const float half = 0.31f;
    auto inside = [&](const glm::vec3& p) {
        return std::abs(p.x - at.x) < half && std::abs(p.z - at.z) < half;
    };
    NavSystem& nav = NavSystem::Get();
    for (const float dz : {0.0f, 0.2f, -0.2f}) {
        const glm::vec3 from{at.x - 1.5f, 0.0f, at.z + dz};
        const glm::vec3 to{at.x + 1.5f, 0.0f, at.z + dz};
        std::vector<glm::vec3> corners;
        ASSERT_TRUE(nav.CalculatePath(from, to, 1.0f, corners)) << dz;
        ASSERT_GE(corners.size(), 3u) << "a straight path through the box, dz " << dz;
        for (std::size_t i = 1; i < corners.size(); ++i)
            for (int k = 0; k <= 20; ++k) {
                const glm::vec3 p =
                    corners[i - 1] + (corners[i] - corners[i - 1]) * (static_cast<float>(k) / 20.0f);
                EXPECT_FALSE(inside(p)) << "dz " << dz << " at " << p.x << "," << p.z;
            }
        EXPECT_NEAR(corners.back().x, to.x, 0.2f);
    }
}

}  // namespace
}  // namespace mm::test
