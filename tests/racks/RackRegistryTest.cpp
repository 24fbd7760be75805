/*
 * Boots the shop in-process and follows racks from creation through stocking, saving and
 * restarting. Goods go in through the layers, the counts are read back at layer, rack and manager
 * level, and the stored records are compared with them. Restart replaces the engine, so racks and
 * layers have to be looked up again by index afterwards; pointers taken earlier no longer count.
 * Tests that plant saved data write it before the boot or restart that is meant to read it.
 */
#include <gtest/gtest.h>

#include "data/OldDataController.h"
#include "racks/RackGameFixture.h"
#include "shopfloor/GoodsLabel.h"

namespace mm::test {
namespace {

using RackRegistry = RackGameFixture;

TEST_F(RackRegistry, AFreshSaveHasThePlacedStarterRacksListedUnderTheirIds) {
    BootToShop();
    ASSERT_EQ(Manager()->allRacks.size(), 2u);
    EXPECT_EQ(Rack(0)->RackGoodsID(), ProduceRackId);
    EXPECT_EQ(Rack(1)->RackGoodsID(), DryRackId);
    // The tutorial finds them by these names.
    EXPECT_EQ(Rack(0)->gameObject()->name(), "果蔬货架.0(Clone)");
    EXPECT_EQ(Rack(1)->gameObject()->name(), "干货架.0(Clone)");
    // The saved id list keeps the order of allRacks, which lets index 0 and 1 mean the same racks
    // after a restart.
    EXPECT_EQ(SavedIds(), (std::vector<std::string>{Rack(0)->myData.RackID, Rack(1)->myData.RackID}));
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Rack(i)->myState, MovableItemState::置立);
        EXPECT_EQ(Rack(i)->RackType(), i == 0 ? StorageType::果蔬 : StorageType::常温包装);
        const std::optional<RackItemData> record = Record(Rack(i));
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->OnSet);
        // A record has one entry per layer even while all shelves are empty.
        EXPECT_EQ(record->RackLayoutDatas.size(), Rack(i)->layoutScripts.size());
        // The id: the item name with '_' for spaces, the instance number, '-' and the Unix time.
        EXPECT_EQ(record->RackID.rfind(i == 0 ? "Produce_Rack" : "Dry_Goods_Rack", 0), 0u);
    }
    const auto events = Tracked("Rack");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Text(events[0].items, "rack_action"), "init");
    EXPECT_EQ(Text(events[0].items, "rack_location"), "X:3.60;Y:0.00;Z:10.60");
    EXPECT_EQ(Manager()->AllGoodsCount(), 0);
    // With no goods anywhere there is no rack to send a customer to, and callers get null.
    EXPECT_EQ(Manager()->GetRandomRack(), nullptr);

    // The next start restores the same two racks, without new ones.
    const std::vector<std::string> ids = SavedIds();
    Restart(2);
    // The boot waits for at least two racks, so a duplicated starter rack would pass that wait;
    // the exact count is checked here.
    EXPECT_EQ(Manager()->allRacks.size(), 2u);
    EXPECT_EQ(SavedIds(), ids);
    EXPECT_EQ(Text(Tracked("Rack").back().items, "rack_action"), "load");
}

TEST_F(RackRegistry, ALayerTakesOneProductUpToItsBoxSizeOfItsOwnStorageClassOnly) {
    BootToShop();
    RackLayout* fruit = Layer(0, 0);
    EXPECT_FALSE(fruit->CanIn(IceCreamBar, StorageType::冷冻));
    EXPECT_TRUE(fruit->CanIn(Apple, StorageType::果蔬));
    EXPECT_EQ(Stock(fruit, IceCreamBar, 1), 0);
    // Apples come 16 to a box: the 17th is refused, and so is any other product meanwhile.
    EXPECT_EQ(Stock(fruit, Apple, 17), 16);
    // The limit follows the product on the layer: 16 for apples here, 20 once the same layer holds
    // bananas.
    EXPECT_EQ(fruit->maxContainers, 16);
    EXPECT_EQ(Stock(fruit, Banana, 1), 0);
    EXPECT_FALSE(fruit->CanIn(Banana, StorageType::果蔬));
    EXPECT_EQ(fruit->GoodsCount(), 16);
    EXPECT_EQ(fruit->gameObject()->childCount(), 16);
    // Layer, rack and manager each report a count, and all three must agree after every change.
    EXPECT_EQ(Rack(0)->hasAllGoodsCount, 16);
    EXPECT_EQ(Manager()->AllGoodsCount(), 16);
    ASSERT_TRUE(fruit->goodsLabel);
    EXPECT_TRUE(fruit->goodsLabel->gameObject()->activeSelf());
    EXPECT_EQ(fruit->goodsLabel->PriceText(), "1.50");
    EXPECT_EQ(fruit->myName, "Apple");
    // Dry goods go on the dry rack, not on the produce rack.
    EXPECT_EQ(Stock(Layer(0, 1), Cola, 1), 0);
    EXPECT_EQ(Stock(Layer(1, 0), Cola, 2), 2);

    // Rows of a shelf: goods sit in their slots once the stocking glide is over.
    StepSeconds(1.0);
    // The position is local to the layer, so a y of 0 means level with the layer's own origin
    // wherever the rack stands.
    const glm::vec3 first = fruit->gameObject()->child(0)->transform()->localPosition();
    EXPECT_NEAR(first.y, 0.0f, 1e-4f);

    // The saved record holds what the shelves hold, and a restart brings it all back.
    const std::optional<RackItemData> record = Record(Rack(0));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->RackLayoutDatas[0], (RackLayoutData{Apple, 16}));
    // From here on fruit points into the stopped game, hence the fresh Layer lookups below.
    Restart(2);
    EXPECT_EQ(Layer(0, 0)->GoodsCount(), 16);
    EXPECT_EQ(Layer(0, 0)->gameObject()->childCount(), 16);
    EXPECT_EQ(Layer(1, 0)->GoodsCount(), 2);
    // 16 apples on the produce rack and 2 colas on the dry rack.
    EXPECT_EQ(Manager()->AllGoodsCount(), 18);

    // Customers empty the layer; then it takes bananas, 20 to a box.
    EXPECT_EQ(Layer(0, 0)->TakeGoods(16).size(), 16u);
    EXPECT_FALSE(Layer(0, 0)->goodsLabel->gameObject()->activeSelf());
    EXPECT_EQ(Manager()->AllGoodsCount(), 2);
    // An emptied layer is no longer tied to apples: of 21 bananas offered, 20 go in and the last
    // is refused.
    EXPECT_EQ(Stock(Layer(0, 0), Banana, 21), 20);
}

TEST_F(RackRegistry, AStorageRackAcceptsNoGoods) {
    BootToShop();
    RackItem* storage = Manager()->GenerateNewRackByID(StorageRackId, Rack(0)->transform(), true);
    ASSERT_NE(storage, nullptr);
    for (const auto& layer : storage->layoutScripts) {
        EXPECT_EQ(layer->thisCargoType, StorageType::无);
        EXPECT_EQ(Stock(layer.Get(), Cola, 1), 0);
        EXPECT_EQ(Stock(layer.Get(), Apple, 1), 0);
    }
}

TEST_F(RackRegistry, RestoringCountsOnlyTheGoodsPutBackOnTheShelves) {
    BootToShop();
    // A damaged save: more apples than a layer holds, and goods of no product.
    RackItemData data = Rack(0)->myData;
    // One entry per layer, as product id and count: 40 apples are cut to 16, id -5 yields nothing,
    // 2 bananas stay, and the last entry is empty.
    data.RackLayoutDatas = {{Apple, 40}, {-5, 3}, {Banana, 2}, {-1, 0}};
    // Nothing may change this rack's goods between here and the restart, because a goods change
    // rewrites the record.
    GameTool::SetString(data.RackID, data.ToJson());
    Restart(2);
    EXPECT_EQ(Layer(0, 0)->GoodsCount(), 16);
    EXPECT_EQ(Layer(0, 0)->gameObject()->childCount(), 16);
    EXPECT_EQ(Layer(0, 1)->GoodsCount(), 0);
    EXPECT_EQ(Layer(0, 2)->GoodsCount(), 2);
    // The total is 16 + 2 from goods really put back, not the 45 the record claimed.
    EXPECT_EQ(Rack(0)->hasAllGoodsCount, 18);
    EXPECT_EQ(Manager()->AllGoodsCount(), 18);
    // The corrected counts are what the record holds from now on.
    EXPECT_EQ(Record(Rack(0))->RackLayoutDatas[0], (RackLayoutData{Apple, 16}));
}

TEST_F(RackRegistry, CustomersAreSentToRacksWithGoodsNotTheSameOneTwiceWhileAnotherHasSome) {
    BootToShop();
    ASSERT_EQ(Stock(Layer(0, 2), Apple, 3), 3);
    for (int i = 0; i < 6; ++i) {
        RackLayout* picked = Manager()->GetRandomRack();
        ASSERT_NE(picked, nullptr);
        // With a single stocked layer the same one must come back each time; avoiding repeats must
        // not turn into null.
        EXPECT_EQ(picked, Layer(0, 2));
    }
    ASSERT_EQ(Stock(Layer(1, 3), Cola, 1), 1);
    const RackLayout* last = Manager()->GetRandomRack();
    for (int i = 0; i < 6; ++i) {
        const RackLayout* next = Manager()->GetRandomRack();
        ASSERT_NE(next, nullptr);
        // Racks are compared, not layers. With two stocked racks the picks therefore have to
        // alternate.
        EXPECT_NE(next->myLord.Get(), last->myLord.Get());
        last = next;
    }
    EXPECT_EQ(Manager()->GetTFOfRackByType(StorageType::常温包装), Rack(1)->transform());
    // Neither starter rack has this storage class, so the lookup gives null.
    EXPECT_EQ(Manager()->GetTFOfRackByType(StorageType::冷冻), nullptr);
}

TEST_F(RackRegistry, OldRacksAreBuiltOnceInsteadOfTheStarterRacks) {
    // The old data has to be in the store before the first boot, which is when it is turned into
    // racks.
    GameTool::SetInt("StorageData_Count", 1);
    GameTool::SetString("StorageData_0", R"({"type":2,"name":"old","pos":"3.5,6","rot":"90","canUsed":true,)"
                                         R"("racks":[{"type":5,"count":8}]})");
    // One rack is expected; the default wait for two would never be met.
    BootToShop(1);
    // The wait ends at the first rack, so a few more frames give an unwanted starter rack the
    // chance to appear before the exact count.
    Step(5);
    ASSERT_EQ(Manager()->allRacks.size(), 1u);
    EXPECT_EQ(Rack(0)->RackGoodsID(), DryRackId);
    EXPECT_EQ(Layer(0, 0)->GoodsType(), 5);
    EXPECT_EQ(Layer(0, 0)->GoodsCount(), 8);
    EXPECT_NEAR(Rack(0)->transform()->localPosition().x, 3.5f, 1e-4f);
    EXPECT_EQ(SavedIds().size(), 1u);
    EXPECT_EQ(Manager()->AllGoodsCount(), 8);
    Restart(1);
    Step(5);
    // The second start must load the converted rack from its own record and not build the old one
    // again.
    EXPECT_EQ(Manager()->allRacks.size(), 1u);
    EXPECT_EQ(Layer(0, 0)->GoodsCount(), 8);
}

TEST_F(RackRegistry, AnUnplacedRackRestoredFarAwayIsBroughtToTheSpawnPoint) {
    BootToShop();
    // Passing false leaves the rack unplaced, still with its rackGoods handle.
    RackItem* delivered = Manager()->GenerateNewRackByID(DryRackId, nullptr, false);
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->myState, MovableItemState::未放置);
    EXPECT_TRUE(delivered->rackGoods);
    RackItemData data = delivered->myData;
    data.SetMyPosition({80.0f, 0.0f, 90.0f});
    GameTool::SetString(data.RackID, data.ToJson());
    // Three racks: the two starters and the delivered one, which comes last and is Rack(2).
    Restart(3);
    RackItem* back = Rack(2);
    const glm::vec3 spawn = GameObject::Find(RackManager::SpawnPointName)->transform()->Position();
    EXPECT_LT(glm::distance(back->transform()->Position(), spawn), 1.0f);
    // The record is corrected too, otherwise the next start would read the far position again.
    EXPECT_LT(glm::distance(Record(back)->MyPosition(), spawn), 1.0f);
    EXPECT_FALSE(back->myData.OnSet);
}

TEST_F(RackRegistry, APriceChangeShowsOnEveryLabelOfTheProductAndIsSaved) {
    BootToShop();
    ASSERT_EQ(Stock(Layer(0, 0), Apple, 2), 2);
    ASSERT_EQ(Stock(Layer(0, 3), Apple, 2), 2);
    // Bananas are the control: their label must keep 0.80 when the apple price changes.
    ASSERT_EQ(Stock(Layer(0, 1), Banana, 2), 2);
    EventDispatcher::TriggerEvent(E_MessageType::UpdateProductPrice, Apple, 12.345f);
    // 12.345 becomes 12.34, not 12.35, and the label, the stored price and the goods must all
    // carry that same value.
    EXPECT_EQ(Layer(0, 0)->goodsLabel->PriceText(), "12.34");
    EXPECT_EQ(Layer(0, 3)->goodsLabel->PriceText(), "12.34");
    EXPECT_EQ(Layer(0, 1)->goodsLabel->PriceText(), "0.80");
    EXPECT_FLOAT_EQ(GameTool::GetFloat("ProductPrice_0"), 12.34f);
    // Goods take the new price the next time a customer looks at them.
    EXPECT_FLOAT_EQ(Layer(0, 0)->GetGoodsInfo(1).at(0)->price, 12.34f);
}

}  // namespace
}  // namespace mm::test
