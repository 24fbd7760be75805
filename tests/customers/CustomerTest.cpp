// Customers in the shop: the spawner's rules and statuses, a whole visit (enter, take goods at the price of
// the moment, queue, pay, leave with the bag), the full queue, every removal path leaving nothing stuck,
// and saved customers restored.

#include "customers/CustomersFixture.h"
#include "customers/NpcSaveData.h"
#include "data/DataManager.h"
#include "data/ItemData.h"

namespace mm::test {
namespace {

using S = E_NpcInShopBehaviourState;

class Customers : public CustomersFixture {
protected:
    // A customer made to queue at once with one product of item id.
    Npc_InShop* QueuingCustomer(NpcManager* m, int itemId) {
        Npc_Behaviour* b = m->CreateInShopNpc(1, "");
        Npc_InShop* c = b->InShopCtrl();
        NpcGoods g;
        g.model.Reset(GameObject::Create("Product"));
        g.id = itemId;
        g.price = 3.0f;
        c->GetGoodsByLoadData(g);
        c->SetState(S::去排队);
        return c;
    }
    // Moves the checkout through its progress as the counter does.
    void Checkout() {
        for (int state : {2, 1, 3, 4}) {
            shop.paymentState = state;
            StepSeconds(0.6);
        }
    }
};

TEST_F(Customers, ANewPlayerHasTheFreeCounterLicenceForTheSpawnersCap) {
    EXPECT_EQ(UnlockData::moneytableLicenceID, UnlockData::NoLicence);
    const std::string saved = GameTool::GetString(UnlockData::SaveKey);
    EXPECT_EQ(NpcManager::CounterLevel(), 1);
    // Nothing is recorded on the player's behalf.
    EXPECT_EQ(UnlockData::LevelOnThisTime("moneytable"), 0);
    EXPECT_EQ(GameTool::GetString(UnlockData::SaveKey), saved);
    UnlockData::UnlockLicence(16, UnlockData::MoneytableType);
    EXPECT_EQ(NpcManager::CounterLevel(), 2);
}

TEST_F(Customers, TheSpawnerSaysWhyItStopsAndCapsAtThreePerCounterLevel) {
    NpcManager* m = BuildManager();
    Step();
    m->SpawnerPass();
    EXPECT_EQ(m->CustomerSpawnState, NpcManager::StateClosed);
    open = true;
    m->SpawnerPass();
    EXPECT_EQ(m->CustomerSpawnState, NpcManager::StateNoGoods);
    EXPECT_EQ(m->InShopNpcCount(), 0);
    AddShelf({3.0f, 0.0f, 4.0f}, 0, 2.0f, 30);
    for (int i = 0; i < 40 && m->InShopNpcCount() < 3; ++i)
        m->SpawnerPass();
    EXPECT_EQ(m->InShopNpcCount(), 3);
    EXPECT_EQ(m->CustomerSpawnState, "已经生成NPC，目前顾客NPC总数：3");
    m->SpawnerPass();
    EXPECT_EQ(m->CustomerSpawnState, NpcManager::StateTooMany);
    EXPECT_EQ(m->InShopNpcCount(), 3);
    EXPECT_EQ(LiveCustomers().size(), 3u);
}

TEST_F(Customers, IdsOfOneSecondStayUniqueAndKeepTheirForm) {
    NpcManager* m = BuildManager();
    const std::string a = m->NewCustomerID();
    const std::string b = m->NewCustomerID();
    GameTool::SetString("Customer-1798027200-3", "saved");
    const std::string c = m->NewCustomerID();
    EXPECT_EQ(a, "Customer-1798027200");
    EXPECT_EQ(b, "Customer-1798027200-2");
    EXPECT_EQ(c, "Customer-1798027200-4");
}

TEST_F(Customers, AVisitTakesGoodsAtThePriceOfTheMomentQueuesPaysAndLeavesWithTheBag) {
    NpcManager* m = BuildManager();
    AddShelf({-3.0f, 0.0f, 4.0f}, 0, 2.5f, 12);
    TestShelf* second = AddShelf({4.0f, 0.0f, 5.0f}, 1, 4.0f, 12);
    open = true;
    ASSERT_TRUE(StepUntil([&] { return m->InShopNpcCount() > 0; }, 10.0));
    open = false;
    ASSERT_TRUE(StepUntil([&] { return !shop.queue.empty(); }, 60.0));
    Npc_InShop* c = shop.queue.front();
    ASSERT_FALSE(c->onBuyGoods.empty());
    for (const NpcGoods& g : c->onBuyGoods)
        EXPECT_FLOAT_EQ(g.price, g.id == 0 ? 2.5f : 4.0f);
    // A price change afterwards does not reach the basket.
    second->price = 9.0f;
    const std::string id = c->gameObject()->name();
    EXPECT_TRUE(GameTool::HasKey(id));
    EXPECT_EQ(GameTool::GetString(NpcSaveData::IndexKey), "1@" + id + (c->myBrain->Man() ? ",1" : ",0"));
    ASSERT_TRUE(StepUntil([&] { return c->State() == S::正在结算; }, 20.0));
    StepSeconds(0.2 * static_cast<double>(c->onBuyGoods.size()) + 1.0);
    EXPECT_EQ(shop.counter.size(), c->onBuyGoods.size());
    const int served = DataManager::CustomersNum();
    Checkout();
    ASSERT_TRUE(StepUntil([&] { return c->State() == S::离开店铺; }, 5.0));
    EXPECT_EQ(DataManager::CustomersNum(), served + 1);
    EXPECT_EQ(m->InShopNpcCount(), 0);
    EXPECT_FALSE(GameTool::HasKey(id));
    EXPECT_EQ(GameTool::GetString(NpcSaveData::IndexKey), "0@");
    StepSeconds(1.2);
    EXPECT_TRUE(shop.queue.empty());
    EXPECT_EQ(shop.paymentState, 0);
    GameObject* hand = GameObject::Find("Hand.L");
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->child(0)->activeSelf());  // basket
    EXPECT_TRUE(hand->child(1)->activeSelf());   // bag
    // It walks out and home along Line00, where it is removed at the line's end.
    ASSERT_TRUE(StepUntil([&] { return LiveCustomers().empty(); }, 60.0));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Customers, TheFifthWandersWhileTheQueueIsFullAndJoinsWhenAPlaceFrees) {
    NpcManager* m = BuildManager();
    AddShelf({3.0f, 0.0f, 4.0f}, 0, 2.0f, 10);
    std::vector<Npc_InShop*> cs;
    for (int i = 0; i < 5; ++i)
        cs.push_back(QueuingCustomer(m, 0));
    StepSeconds(1.0);
    EXPECT_EQ(shop.queue.size(), 4u);
    auto wandering = std::find_if(cs.begin(), cs.end(), [](Npc_InShop* c) { return c->State() == S::游荡; });
    ASSERT_NE(wandering, cs.end());
    Npc_InShop* fifth = *wandering;
    EXPECT_EQ(fifth->queueIndex, -1);
    // The first is served and leaves; the others move up and the fifth takes the last place.
    Npc_InShop* first = shop.queue.front();
    ASSERT_TRUE(StepUntil([&] { return first->State() == S::正在结算; }, 20.0));
    Checkout();
    ASSERT_TRUE(StepUntil([&] { return shop.GetIndex(fifth) == 3; }, 8.0));
    ASSERT_TRUE(StepUntil([&] { return fifth->queueIndex == 3; }, 2.0));
    EXPECT_EQ(shop.GetIndex(shop.queue[0]), 0);
    ASSERT_TRUE(StepUntil([&] { return shop.queue[0]->queueIndex == 0; }, 10.0));
    EXPECT_EQ(m->InShopNpcCount(), 4);
}

TEST_F(Customers, RemovalsLeaveNoStuckQueueCountOrCheckout) {
    NpcManager* m = BuildManager();
    AddShelf({3.0f, 0.0f, 4.0f}, 0, 2.0f, 10);
    Npc_InShop* a = QueuingCustomer(m, 0);
    Npc_InShop* b = QueuingCustomer(m, 0);
    ASSERT_TRUE(StepUntil([&] { return a->State() == S::正在结算 || b->State() == S::正在结算; }, 20.0));
    Npc_InShop* served = a->State() == S::正在结算 ? a : b;
    Npc_InShop* next = served == a ? b : a;
    served->myBrain->SaveData();
    const std::string id = served->gameObject()->name();
    shop.paymentState = 2;  // its goods are scanned
    // Carried off the walkable surface, it is removed at its next walk.
    served->transform()->SetPosition({40.0f, 0.0f, 40.0f});
    EXPECT_FALSE(served->SetTargetMove({0.0f, 0.0f, 0.0f}));
    Step(2);
    EXPECT_EQ(m->InShopNpcCount(), 1);
    EXPECT_FALSE(GameTool::HasKey(id));
    EXPECT_EQ(shop.paymentState, 0);
    ASSERT_EQ(shop.queue.size(), 1u);
    EXPECT_EQ(shop.queue.front(), next);
    // The next one moves up and waits for its own checkout instead of paying at once.
    ASSERT_TRUE(StepUntil([&] { return next->State() == S::正在结算; }, 20.0));
    StepSeconds(3.0);
    EXPECT_EQ(next->State(), S::正在结算);
    EXPECT_EQ(shop.paymentState, 0);

    // Destroyed outright while queued: the count and the place go with it.
    GameObject::Destroy(next->gameObject());
    Step();
    EXPECT_EQ(m->InShopNpcCount(), 0);
    EXPECT_TRUE(shop.queue.empty());
}

TEST_F(Customers, EveryoneLeavesWhenTheShopRunsOutWhileTheirBasketsAreEmpty) {
    NpcManager* m = BuildManager();
    TestShelf* shelf = AddShelf({3.0f, 0.0f, 4.0f}, 0, 2.0f, 1);
    m->CreateInShopNpc(0, "");
    m->CreateInShopNpc(1, "");
    Step(2);
    // The last product goes before either reaches it.
    GameObject::Destroy(shelf->products.front().Get());
    shelf->products.clear();
    Step(2);
    for (Npc_InShop* c : LiveCustomers()) {
        EXPECT_EQ(c->State(), S::离开店铺);
        EXPECT_FALSE(GameObject::Find("Hand.L")->child(1)->activeSelf());
    }
    EXPECT_EQ(m->InShopNpcCount(), 0);
}

class SavedCustomers : public Customers {
protected:
    // What a game killed with customers inside leaves in the store.
    void Save(const std::string& id, int sex, const std::string& record) {
        GameTool::SetString(NpcSaveData::IndexKey,
                            NpcSaveData::AddEntry(GameTool::GetString(NpcSaveData::IndexKey, "0@-1"), id, sex));
        GameTool::SetString(id, record);
    }
};

TEST_F(SavedCustomers, ComeBackQueuingWithTheirGoodsAtTodaysPrices) {
    DataManager::SetProductPrice(3, 7.5f);
    Save("Customer-1", 1, "正在取货;1,0,1;2,1,0;2@3,3");
    Save("Customer-2", 0, "去排队;1,0,1;4,2,1;1@5");
    Save("Customer-3", 1, "抉择选购商品;2,0,2;0,0,0;1@3");
    AddShelf({3.0f, 0.0f, 4.0f}, 0, 2.0f, 5);
    NpcManager* m = BuildManager();
    Step(2);
    const std::vector<Npc_InShop*> back = LiveCustomers();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(m->InShopNpcCount(), 3);
    for (Npc_InShop* c : back) {
        EXPECT_EQ(c->State(), S::去排队);
        EXPECT_NEAR(glm::length(c->transform()->Position() - glm::vec3(0.0f, 0.0f, 1.0f)), 0.0f, 0.5f);
        for (const NpcGoods& g : c->onBuyGoods)
            if (g.id == 3) {
                EXPECT_FLOAT_EQ(g.price, 7.5f);
            }
    }
    Npc_InShop* first = GameObject::Find("Customer-1")->GetComponent<Npc_InShop>();
    EXPECT_EQ(first->BasketIds(), (std::vector<int>{3, 3}));
    EXPECT_EQ(GameObject::Find("Customer-2")->GetComponent<Npc_Dressed>()->DressedID(), "4,2,1");
    // All three are served; then the day could end.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(StepUntil([&] { return !shop.queue.empty() && shop.queue.front()->State() == S::正在结算; }, 20.0));
        Checkout();
        StepSeconds(1.5);
    }
    EXPECT_EQ(m->InShopNpcCount(), 0);
    EXPECT_EQ(GameTool::GetString(NpcSaveData::IndexKey), "0@");
}

TEST_F(SavedCustomers, DamagedRecordsAreRefusedAndTheCountStaysTrue) {
    Save("Customer-ok", 1, "去排队;1,0,1;0,0,0;1@3");
    Save("Customer-short", 1, "去排队;1,0,1");
    Save("Customer-look", 0, "去排队;1,0,1;9,0,0;1@3");
    Save("Customer-item", 0, "去排队;1,0,1;0,0,0;1@99999");
    Save("Customer-missing", 1, "");
    GameTool::SetString(NpcSaveData::IndexKey, GameTool::GetString(NpcSaveData::IndexKey) + ";;junk;X,male");
    AddShelf({3.0f, 0.0f, 4.0f}, 0, 2.0f, 5);
    NpcManager* m = BuildManager();
    Step(2);
    ASSERT_EQ(LiveCustomers().size(), 1u);
    EXPECT_EQ(m->InShopNpcCount(), 1);
    for (const char* id : {"Customer-short", "Customer-look", "Customer-item", "Customer-missing"})
        EXPECT_FALSE(GameTool::HasKey(id)) << id;
    // Refused records leave the index; unreadable entries of old saves stay, skipped.
    EXPECT_EQ(GameTool::GetString(NpcSaveData::IndexKey), "3@Customer-ok,1;junk;X,male");
}

TEST_F(SavedCustomers, AtMostFourMoreThanTheCounterLevelComeBack) {
    for (int i = 0; i < 6; ++i)
        Save("Customer-" + std::to_string(i), i % 2, "去排队;1,0,1;0,0,0;1@3");
    AddShelf({3.0f, 0.0f, 4.0f}, 0, 2.0f, 5);
    NpcManager* m = BuildManager();
    Step(2);
    EXPECT_EQ(m->InShopNpcCount(), 5);
    EXPECT_EQ(LiveCustomers().size(), 5u);
    EXPECT_EQ(GameObject::Find("Customer-5"), nullptr);
    EXPECT_TRUE(GameTool::HasKey("Customer-5"));
}

}  // namespace
}  // namespace mm::test
