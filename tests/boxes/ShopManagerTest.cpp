// The shop's state on the booted game: the boxes it builds and the saved box list it keeps, the partition
// walls, the door, the queue at the counter and the payment progress.

#include <gtest/gtest.h>

#include <string>

#include "boxes/BoxGameFixture.h"
#include "data/UnlockData.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/assets/ContentRegistry.h"
#include "host/physics/LayerMask.h"
#include "host/physics/BoxCollider.h"
#include "host/render/MeshRenderer.h"
#include "shopfloor/SortItem.h"
#include "data/TableTestSupport.h"

namespace mm {
namespace {

using content::BoxModels;

class ShopManagerTest : public test::BoxGameFixture {};

// An empty component that gives a queue member an identity. The queue tests compare pointers and
// need no behaviour from it.
class Customer final : public Component {};

TEST_F(ShopManagerTest, ADeliveredBoxIsACrateForFruitAndACartonOtherwiseFullOfItsGoodsAndSaved) {
    BootToShop();
    struct Case {
        int id;
        const char* box;
        int boxType;
        int count;
    };
    // Box type 1 is the crate and 2 the carton. The count is a full box of that goods: 16 apples,
    // 12 of id 8, 20 of id 21.
    const Case cases[] = {{0, BoxModels::CrateName, 1, 16}, {8, BoxModels::CartonName, 2, 12},
                          {21, BoxModels::CartonName, 2, 20}};
    for (const Case& c : cases)
        Shop()->BoxGenerateByID(c.id);
    ASSERT_TRUE(WaitForBoxes(3));
    Step(2);
    const std::vector<MyBox*> boxes = Boxes();
    const std::vector<CaseData> saved = SavedBoxes();
    ASSERT_EQ(saved.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Boxes, saved records and cases share one index, because boxes are appended to the list
        // in the order they were delivered.
        const Case& c = cases[i];
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(boxes[i]->gameObject()->name().starts_with(c.box)) << boxes[i]->gameObject()->name();
        EXPECT_EQ(boxes[i]->thisID, c.id);
        EXPECT_EQ(boxes[i]->hasCount, c.count);
        GameObject* holder = boxes[i]->Holder();
        // hasCount and the number of goods objects under the holder must agree, since a goods
        // leaving the box lowers both.
        ASSERT_EQ(holder->childCount(), c.count);
        EXPECT_EQ(holder->child(0)->name(), "商品" + std::to_string(c.id));
        EXPECT_EQ(saved[i].boxType, c.boxType);
        EXPECT_EQ(saved[i].type, c.id);
        EXPECT_EQ(saved[i].count, c.count);
        EXPECT_FLOAT_EQ(saved[i].price, DataManager::GetProductPrice(c.id, 0.0f));
    }
    // They fell from where they appeared onto the shop floor, the later ones onto the earlier.
    StepSeconds(3.0);
    for (MyBox* box : Boxes()) {
        const glm::vec3 at = box->transform()->Position();
        // The spawn point is given in the shop's local space, so it is turned into world space
        // before the boxes are compared with it.
        const glm::vec3 spawn = Shop()->transform()->TransformPoint(ShopManager::BoxSpawnLocalPosition);
        // The tolerance of 0.8 leaves room for boxes that slide off one another. The height bound
        // of 1.1 leaves room for boxes resting on top of others.
        EXPECT_NEAR(at.x, spawn.x, 0.8f);
        EXPECT_NEAR(at.z, spawn.z, 0.8f);
        EXPECT_GT(at.y, -0.05f);
        EXPECT_LT(at.y, 1.1f);
    }
    EXPECT_EQ(CountLines("创建ItemPrefabs/Item/Apple: 一箱有16个"), 1);
}

TEST_F(ShopManagerTest, SavedBoxesComeBackOneEveryThirdOfASecondAsTheirSavedKindEvenWhenEmpty) {
    // The records cover a full crate, an empty crate, an empty carton, a partly used carton and
    // one whose box type is -1.
    SaveBoxes({{1, 0, 16, 1.5f}, {1, -1, 0, 0.0f}, {2, -1, 0, 0.0f}, {2, 8, 5, 7.0f}, {-1, 0, 3, 1.5f}});
    BootToShop();
    EXPECT_EQ(CountLines("商店管理：共有【5】个存档BOX数据需要实例化"), 1);
    ASSERT_TRUE(WaitForBoxes(5));
    const std::vector<MyBox*> boxes = Boxes();
    struct Expect {
        const char* box;
        int id, count;
    };
    const Expect expect[] = {{BoxModels::CrateName, 0, 16},
                             {BoxModels::CrateName, -1, 0},  // an empty crate stays a crate
                             {BoxModels::CartonName, -1, 0},
                             {BoxModels::CartonName, 8, 5},
                             {BoxModels::CrateName, 0, 3}};  // no valid code: by its goods' type
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(boxes[i]->gameObject()->name().starts_with(expect[i].box));
        EXPECT_EQ(boxes[i]->thisID, expect[i].id);
        EXPECT_EQ(boxes[i]->hasCount, expect[i].count);
    }
    EXPECT_EQ(boxes[1]->myName, "Empty Box");
    EXPECT_TRUE(boxes[1]->myLogo.empty());
    Step(2);
    const std::vector<CaseData> saved = SavedBoxes();
    ASSERT_EQ(saved.size(), 5u);
    // The empty crate is written back just as it was read, with type -1 and box type 1, so its
    // kind survives further restarts.
    EXPECT_EQ(saved[1], (CaseData{1, -1, 0, 0.0f}));
    // This record came in with box type -1. Rebuilding chose a crate from goods 0, and the list
    // now stores that choice as 1.
    EXPECT_EQ(saved[4].boxType, 1);
}

TEST_F(ShopManagerTest, TheSavedListStaysWholeAtEveryFrameOfTheRebuild) {
    std::vector<CaseData> records;
    for (int i = 0; i < 8; ++i)
        records.push_back({2, 8, 12 - i, 7.0f});
    // The counts run from 12 down to 5 and are all different, so a lost, doubled or reordered
    // record shows up as a wrong count at its index.
    SaveBoxes(records);
    BootToShop();
    // A quit at any of these frames finds every box saved: built ones first, the rest behind them.
    for (int frame = 0; frame < 8 * 20 + 10; ++frame) {
        // At 0.3 s a box, or 18 frames, eight boxes need about 144 frames. The loop runs for 170,
        // so it covers the whole rebuild and a little after it.
        const std::vector<CaseData> saved = SavedBoxes();
        // Fatal on purpose: the lines below index eight records, and a shorter list would be read
        // past its end.
        ASSERT_EQ(saved.size(), 8u) << "frame " << frame;
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(saved[static_cast<std::size_t>(i)].count, 12 - i) << "frame " << frame;
        Step();
    }
    EXPECT_EQ(Boxes().size(), 8u);
    // Zero pending means that the saved list now rests on built boxes alone, with no unbuilt
    // records behind them.
    EXPECT_EQ(Shop()->PendingSavedBoxes(), 0);
}

TEST_F(ShopManagerTest, ARestartBringsBackEveryBoxWhateverFrameTheGameQuitAt) {
    std::vector<CaseData> records;
    for (int i = 0; i < 6; ++i)
        records.push_back({i % 2 ? 2 : 1, i % 2 ? 8 : 0, 4 + i, 1.0f});
    // Crates of apples and cartons of id 8 alternate, with counts from 4 to 9, so a swap of two
    // boxes cannot go unnoticed.
    SaveBoxes(records);
    // Zero and 7 frames are less than one 18-frame building interval, 25 is a little over one and
    // 61 a little over three. The quits thus fall at different stages of the rebuild.
    for (const int quitAfter : {0, 7, 25, 61}) {
        SCOPED_TRACE(quitAfter);
        // Each round starts from what the previous one left in the store, so a record lost in one
        // round would still be missing at the end.
        Restart();
        Step(quitAfter);
    }
    Restart();
    ASSERT_TRUE(WaitForBoxes(6));
    Step(2);
    const std::vector<CaseData> saved = SavedBoxes();
    ASSERT_EQ(saved.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(saved[static_cast<std::size_t>(i)].count, 4 + i);
        EXPECT_EQ(Boxes()[static_cast<std::size_t>(i)]->hasCount, 4 + i);
    }
}

TEST_F(ShopManagerTest, ABoxWhoseGoodsModelIsMissingHoldsOnlyWhatWasBuilt) {
    // The prefab has to go before the boot, because the saved box is rebuilt while the shop runs.
    ASSERT_TRUE(ContentRegistry::UnregisterPrefab("ItemPrefabs/Item/Milk"));
    SaveBoxes({{2, 8, 12, 7.0f}});
    BootToShop();
    ASSERT_TRUE(WaitForBoxes(1));
    // The record promises 12, but hasCount follows the goods that were really created, so the box
    // cannot hand out goods that have no object.
    EXPECT_EQ(Boxes()[0]->hasCount, 0);
    EXPECT_EQ(Boxes()[0]->Holder()->childCount(), 0);
    // One line for each of the 12 goods: a failed load does not stop the building loop.
    EXPECT_EQ(CountLines("商店管理：ItemPrefabs/Item/Milk 路径预制体加载错误"), 12);
}

TEST_F(ShopManagerTest, DeletingABoxRenumbersTheSavedRecordsToMatchTheList) {
    SaveBoxes({{1, 0, 16, 1.5f}, {2, 8, 12, 7.0f}, {2, 21, 20, 2.5f}});
    BootToShop();
    ASSERT_TRUE(WaitForBoxes(3));
    Step(2);
    GameObject* middle = Boxes()[1]->gameObject();
    Shop()->DeleteCaseData(middle);
    const std::vector<CaseData> saved = SavedBoxes();
    ASSERT_EQ(saved.size(), 2u);
    // Removing index 1 of three moves id 21 from record 2 to record 1.
    EXPECT_EQ(saved[0].type, 0);
    EXPECT_EQ(saved[1].type, 21);
    // The key past the new end is erased as well, so no stale third record is left in the store.
    EXPECT_FALSE(GameTool::HasKey("CaseData_2"));
    Shop()->DeleteCaseData(middle);  // not in the list any more: nothing changes
    EXPECT_EQ(SavedBoxes().size(), 2u);
}

TEST_F(ShopManagerTest, TenWallsStandAtStepsOfOnePointSevenAndTheSpaceLevelTakesThemAway) {
    BootToShop();
    ShopManager* shop = Shop();
    ASSERT_EQ(shop->walls.size(), 10u);
    const float x0 = shop->walls[0]->transform()->Position().x;
    for (int i = 0; i < 10; ++i) {
        GameObject* wall = shop->walls[static_cast<std::size_t>(i)].Get();
        // Measured from the first wall towards negative x: wall 3 stands 5.1 away and wall 9
        // stands 15.3 away.
        EXPECT_NEAR(wall->transform()->Position().x - x0, -1.7f * static_cast<float>(i), 1e-4f);
        EXPECT_EQ(wall->layer(), LayerMask::NoSetArea);
        EXPECT_TRUE(wall->activeSelf());
    }
    UnlockData::UnlockLicence(8, "space");  // "Section 3": space level 3
    // Level 3 switches off the walls with index 0, 1 and 2. They stay in the list, inactive, so
    // the indices do not shift.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(shop->walls[static_cast<std::size_t>(i)]->activeSelf(), i >= 3) << i;
    // Level 9 would take wall 3 away if the type were ignored, so its still standing shows that
    // the type is checked.
    shop->OnShopSpaceLevelUp(9, "goods");  // another licence type changes nothing
    EXPECT_TRUE(shop->walls[3]->activeSelf());
    // A restart stands the walls as the saved level says.
    Restart();
    // The shop is fetched again here, because the restart destroyed the engine that the earlier
    // pointer belonged to.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Shop()->walls[static_cast<std::size_t>(i)]->activeSelf(), i >= 3) << i;
}

TEST_F(ShopManagerTest, TheDoorStateIsSavedAndASavedOpenShopReopensUnlessTheDayHasEnded) {
    BootToShop();
    EXPECT_FALSE(Shop()->isOpen);
    // The key is already written by the first start, before anyone has touched the door.
    EXPECT_EQ(GameTool::GetString(ShopManager::SAVE_STATE_DATA_KEY_NAME), "False");
    Shop()->SetActive(true);
    EXPECT_EQ(GameTool::GetString(ShopManager::SAVE_STATE_DATA_KEY_NAME), "True");
    Restart();
    EXPECT_TRUE(Shop()->isOpen);
    // The event's argument decides: 1 leaves the door as it is, while 0 closes the shop and saves
    // that.
    EventDispatcher::TriggerEvent(E_MessageType::OneDayChange, 1);
    EXPECT_TRUE(Shop()->isOpen);
    EventDispatcher::TriggerEvent(E_MessageType::OneDayChange, 0);
    EXPECT_FALSE(Shop()->isOpen);
    EXPECT_EQ(GameTool::GetString(ShopManager::SAVE_STATE_DATA_KEY_NAME), "False");
    // The sign only stores what it was turned to.
    EventDispatcher::TriggerEvent(E_MessageType::SwitchActive, true);
    // Unlike SetActive, this event changes isOpen without writing the key, so the stored text
    // still says False.
    EXPECT_TRUE(Shop()->isOpen);
    EXPECT_EQ(GameTool::GetString(ShopManager::SAVE_STATE_DATA_KEY_NAME), "False");
}

TEST_F(ShopManagerTest, TheQueueHoldsFourAndEveryoneMovesUpWhenTheFrontLeaves) {
    BootToShop();
    ShopManager* shop = Shop();
    ASSERT_EQ(shop->paymentList.size(), 4u);
    std::vector<Customer*> customers;
    for (int i = 0; i < 5; ++i)
        customers.push_back(GameObject::Create("Customer")->AddComponent<Customer>());
    EXPECT_EQ(shop->GetPaymentPosition(-1), glm::vec3(0.0f));  // nobody queues
    for (int i = 0; i < 4; ++i) {
        // Despite its name this answers whether a place is free: it is true with nobody queueing
        // and stays true until the fourth customer has joined.
        EXPECT_TRUE(shop->IsPaymentListEmpty());
        EXPECT_TRUE(shop->AddToCashList(customers[static_cast<std::size_t>(i)]));
        if (i < 3) {
            // An index of -1 asks for the spot of whoever joined last: with two in the queue it is
            // paymentList[1]. The fourth is left out, because a full queue answers the zero
            // vector.
            EXPECT_EQ(shop->GetPaymentPosition(-1), shop->paymentList[static_cast<std::size_t>(i)]->Position());
        }
    }
    EXPECT_FALSE(shop->IsPaymentListEmpty());
    EXPECT_FALSE(shop->AddToCashList(customers[4]));
    EXPECT_EQ(shop->GetIndex(customers[4]), -1);
    EXPECT_EQ(shop->GetPaymentPosition(-1), glm::vec3(0.0f));  // a full queue has no last free spot
    // Valid spots are 0 to 3. An index beyond them gives a zero vector instead of reading past the
    // list.
    EXPECT_EQ(shop->GetPaymentPosition(4), glm::vec3(0.0f));
    EXPECT_EQ(shop->GetPaymentRotation(9), glm::vec3(0.0f));
    EXPECT_EQ(shop->GetPaymentPosition(2), shop->paymentList[2]->Position());
    shop->RemoveFromCashList();
    EXPECT_EQ(shop->GetIndex(customers[0]), -1);
    // Everyone moves up by one: customer 1 goes from place 1 to 0 and customer 3 from 3 to 2.
    // Place 3 is then free for the customer refused before.
    EXPECT_EQ(shop->GetIndex(customers[1]), 0);
    EXPECT_EQ(shop->GetIndex(customers[3]), 2);
    EXPECT_TRUE(shop->AddToCashList(customers[4]));
    EXPECT_EQ(shop->GetIndex(customers[4]), 3);
}

TEST_F(ShopManagerTest, ThePaymentProgressMovesTwoOneThreeFourAndBackToNoughtWithItsLogLines) {
    BootToShop();
    ShopManager* shop = Shop();
    int panel = -1;
    EventDispatcher::AddListener(E_MessageType::SwitchCounterUIPanel, &panel, [&panel](int t) { panel = t; });
    // Arms the once-a-day tracking, so the single event counted at the end does not depend on what
    // the boot left in the flag.
    shop->firstTimeDoThis = true;
    shop->OnTakeMoney();
    EXPECT_EQ(shop->GetPaymentState(), 2);
    shop->OnSubmitGoods();
    EXPECT_EQ(shop->GetPaymentState(), 1);
    shop->OnSettlementStart(2);
    EXPECT_EQ(shop->GetPaymentState(), 3);
    // The argument of OnSettlementStart reaches the listener unchanged as the panel to show.
    EXPECT_EQ(panel, 2);
    shop->OnSettlementOver();
    EXPECT_EQ(shop->GetPaymentState(), 4);
    // The second call logs its line again, hence the count of 2 below, but it must not add a
    // second cash event.
    shop->OnSettlementOver();
    shop->OnSettlementReset();
    EXPECT_EQ(shop->GetPaymentState(), 0);
    for (const char* line : {"收银台：：等待玩家收取支付手段", "收银台：：等待玩家滴滴货", "收银台：：显示面板，开始结算",
                             "收银台：：收银状态重置（由Npc触发"})
        EXPECT_EQ(CountLines(line), 1) << line;
    EXPECT_EQ(CountLines("收银台：：完成所有结算步骤"), 2);
    int cashEvents = 0;
    for (const auto& e : Tracked("Game"))
        cashEvents += Text(e.items, "game_action") == "cash" ? 1 : 0;
    EXPECT_EQ(cashEvents, 1);  // only the day's first payment
}

}  // namespace
}  // namespace mm

namespace mm {
namespace {

// Runs on a bare engine without the shop scene, so the shop finds no walls in place and has to
// make them from wallPrefab.
class ShopWallCopyTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        test::ResetGameState();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // The static state outlives a test within the process, so it is cleared after the engine's
        // teardown too and the next test starts fresh.
        test::ResetGameState();
    }
};

TEST_F(ShopWallCopyTest, WithoutStandingWallsTheShopCopiesTheFirstWallNineTimes) {
    GameObject* wall = GameObject::Create("PartitionWall");
    wall->transform()->SetPosition({0.0f, 1.7f, 6.0f});
    wall->transform()->SetLocalScale({0.12f, 3.4f, 12.0f});
    wall->AddComponent<render::MeshRenderer>(render::PrimitiveType::Box);
    wall->AddComponent<BoxCollider>();
    // A child is added so that the copy can be shown to take the whole subtree, not just the wall
    // itself.
    GameObject::Create("Skirting", wall);
    GameObject* shopObject = GameObject::Create("Shop");
    // The shop stands away from the origin on purpose. Copies are its children but must keep the
    // wall's place in the world: copy 1 belongs at (-1.7, 1.7, 6), which is (-1.7, 2.7, -10) seen
    // from the shop.
    shopObject->transform()->SetPosition({0.0f, -1.0f, 16.0f});
    auto* shop = shopObject->AddComponent<ShopManager>();
    // Set before the first Step, because the shop sets up its walls when it starts in that frame.
    shop->wallPrefab.Reset(wall);
    Step();
    ASSERT_TRUE(shop->isInit);
    ASSERT_EQ(shop->walls.size(), 10u);
    for (int m = 1; m < 10; ++m) {
        GameObject* copy = shop->walls[static_cast<std::size_t>(m)].Get();
        ASSERT_NE(copy, wall);
        EXPECT_EQ(copy->transform()->Parent(), shopObject->transform());
        const glm::vec3 at = copy->transform()->Position();
        EXPECT_NEAR(at.x, -1.7f * static_cast<float>(m), 1e-4f);
        EXPECT_NEAR(at.y, 1.7f, 1e-4f);
        EXPECT_NEAR(at.z, 6.0f, 1e-4f);
        EXPECT_NE(copy->GetComponent<render::MeshRenderer>(), nullptr);
        EXPECT_NE(copy->GetComponent<BoxCollider>(), nullptr);
        EXPECT_EQ(copy->childCount(), 1);
        EXPECT_EQ(copy->transform()->localScale(), wall->transform()->localScale());
    }
}

TEST_F(ShopWallCopyTest, AShopWithoutAWallLogsItAndGoesOn) {
    // Created before the shop starts, so the error logged during its start is caught.
    test::LogRecorder log;
    GameTool::needDebugLogShow = true;
    auto* shop = GameObject::Create("Shop")->AddComponent<ShopManager>();
    Step();
    // A missing wall is reported, yet the start still runs to its end and the shop counts as
    // initialised.
    EXPECT_TRUE(shop->isInit);
    EXPECT_TRUE(shop->walls.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "商店管理：隔离墙预制体为空！"), 1);
    // A level-up with an empty wall list logs an error and does not index into the list.
    shop->OnShopSpaceLevelUp(2, "space");
    EXPECT_EQ(log.Count(LogLevel::Error, "Walls is null!"), 1);
}

}  // namespace
}  // namespace mm
