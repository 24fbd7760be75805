// The delivery queue in the booted game: arrival times with the queue's re-stamping, the saved queue and its
// hostile texts, overdue packages at start, hurrying by energy and by video, rack packages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "boxes/BoxGameFixture.h"
#include "data/DataManager.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "shopfloor/GoodsDeliveryManager.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackManager.h"

namespace mm {
namespace {

constexpr int Apple = 0;
constexpr int Cola = 7;
constexpr int Milk = 8;
constexpr int ProduceRack = 43;

// --- the saved text, without a game ---

TEST(GoodsDeliveryTextTest, RoundTripKeepsOrderIdsAndStamps) {
    const std::deque<GoodsPackage> queue{{3, 1798027200}, {44, 0}, {0, 9000000000LL}};
    const std::string text = GoodsDeliveryManager::ToSavedText(queue);
    EXPECT_EQ(text, "3,1798027200;44,0;0,9000000000");
    EXPECT_EQ(GoodsDeliveryManager::ParseSavedText(text), queue);
    EXPECT_EQ(GoodsDeliveryManager::ToSavedText({}), "");
}

TEST(GoodsDeliveryTextTest, HostileTextsSkipBadPartsAndKeepTheRest) {
    struct Case {
        const char* text;
        std::deque<GoodsPackage> expected;
    };
    const std::vector<Case> cases{
        {"", {}},
        {";;;", {}},
        {"7", {}},                                    // no ",": skipped quietly
        {"7,100;abc,5;8,200", {{7, 100}, {8, 200}}},  // "," without two numbers: skipped, the rest loads
        {",;7,;,100;7,1x;1.5,3", {}},
        {"7,100,55", {{7, 100}}},  // extra pieces are ignored
        {" 7 , 100 ", {{7, 100}}},
        {"99999999999,1;7,99999999999999999999999", {}},  // out of range
        {"-1,100", {{-1, 100}}},                          // read; dropped with an error when it would arrive
        {"7,100;", {{7, 100}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoodsDeliveryManager::ParseSavedText(c.text), c.expected) << "text: \"" << c.text << "\"";
}

TEST(GoodsDeliveryTextTest, HurryPriceIsRestDiv15Plus4) {
    const std::vector<std::pair<int, int>> cases{{0, 4}, {1, 4}, {14, 4}, {15, 5}, {20, 5}, {29, 5}, {30, 6}};
    for (const auto& [rest, price] : cases)
        EXPECT_EQ(GoodsDeliveryManager::HurryPrice(rest), price) << rest;
}

// --- in the game ---

class GoodsDeliveryTest : public test::BoxGameFixture {
protected:
    void SetUp() override {
        BoxGameFixture::SetUp();
        EventDispatcher::AddListener(E_MessageType::ShowTips, &tips,
                                     [this](const std::string& key) { tips.push_back(key); });
    }
    void TearDown() override { BoxGameFixture::TearDown(); }

    // Boots, lets the saved boxes settle and has the wall clock follow the simulated frames from then on.
    void BootReady() {
        BootToShop();
        ASSERT_TRUE(StepUntil([] { return GoodsDeliveryManager::CanDeliver(); }));
        ASSERT_TRUE(StepUntil([] { return Shop()->PendingSavedBoxes() == 0; }));
        Step(30);
        // Half past a whole second, so that whole steps of game time cross whole Unix seconds cleanly.
        engine->clock().UseSimulated(std::floor(engine->clock().Now()) + 0.5);
        start = GameTool::GetCurrentUnixTimestamp();
        baseBoxes = Boxes().size();
    }
    static GoodsDeliveryManager* Delivery() { return GoodsDeliveryManager::Instance(); }
    double WallSeconds() const { return engine->clock().Now() - static_cast<double>(start); }
    // Box item ids built since BootReady, in order.
    std::vector<int> NewBoxIds() const {
        std::vector<int> ids;
        const std::vector<MyBox*> boxes = Boxes();
        for (std::size_t i = baseBoxes; i < boxes.size(); ++i)
            ids.push_back(boxes[i] ? boxes[i]->thisID : -2);
        return ids;
    }
    // Steps until the n-th new box exists and answers the wall seconds since BootReady at its arrival (when
    // its package left the queue).
    double ArrivalOf(std::size_t n, std::size_t queueBefore) {
        double at = -1.0;
        StepUntil(
            [&] {
                if (at < 0.0 && Delivery()->Count() < static_cast<int>(queueBefore)) at = WallSeconds();
                return NewBoxIds().size() >= n;
            },
            120.0);
        return at;
    }

    std::vector<std::string> tips;
    int64_t start = 0;
    std::size_t baseBoxes = 0;
};

TEST_F(GoodsDeliveryTest, ThreePackagesOrderedTogetherArriveAt30And31And61Seconds) {
    BootReady();
    Delivery()->AddGoodsToSqueue(Apple);
    Delivery()->AddGoodsToSqueue(Cola);
    Delivery()->AddGoodsToSqueue(Milk);
    EXPECT_EQ(GameTool::GetString(GoodsDeliveryManager::SAVE_DATA_KEYWORD),
              "0," + std::to_string(start) + ";7," + std::to_string(start) + ";8," + std::to_string(start));
    EXPECT_EQ(Delivery()->NextGoodsArriveTimeBySeconds(), 30);

    const double a = ArrivalOf(1, 3);
    const double c = ArrivalOf(2, 2);
    const double b = ArrivalOf(3, 1);
    // Checked once a second: each arrival lies within a second after its due time.
    EXPECT_GE(a, 30.0);
    EXPECT_LT(a, 31.1);
    EXPECT_GE(c, a + 0.9);
    EXPECT_LT(c, a + 1.1);
    EXPECT_GE(b, c + 29.9);
    EXPECT_LT(b, c + 31.1);
    // A first, then C (still stamped at the start), then B (re-stamped twice and put last).
    EXPECT_EQ(NewBoxIds(), (std::vector<int>{Apple, Milk, Cola}));
    EXPECT_TRUE(Delivery()->IsEmpty());
    EXPECT_FALSE(GameTool::HasKey(GoodsDeliveryManager::SAVE_DATA_KEYWORD));
}

TEST_F(GoodsDeliveryTest, APackageOrderedLaterWaitsFor30SecondsAfterTheFirstArrival) {
    BootReady();
    Delivery()->AddGoodsToSqueue(Apple);
    StepSeconds(20.0);
    Delivery()->AddGoodsToSqueue(Cola);
    const double first = ArrivalOf(1, 2);
    // Cola was stamped at 20 s but is re-stamped when Apple arrives: it waits 30 s from then, not from 20 s.
    EXPECT_EQ(Delivery()->Count(), 1);
    EXPECT_NEAR(Delivery()->NextGoodsArriveTimeBySeconds(), 30, 1);
    const double second = ArrivalOf(2, 1);
    EXPECT_GE(second, first + 29.9);
    EXPECT_LT(second, first + 31.1);
    EXPECT_EQ(NewBoxIds(), (std::vector<int>{Apple, Cola}));
}

TEST_F(GoodsDeliveryTest, HurryByEnergyCostsRestDiv15Plus4AndNeedsThatMuchEnergy) {
    BootReady();
    Delivery()->AddGoodsToSqueue(Apple);
    StepSeconds(10.0);
    const int rest = Delivery()->NextGoodsArriveTimeBySeconds();
    EXPECT_EQ(rest, 20);
    const int price = GoodsDeliveryManager::HurryPrice(rest);
    EXPECT_EQ(price, 5);
    const int energy = DataManager::GetCurrentEnergy();
    ASSERT_GE(energy, price);
    EXPECT_TRUE(Delivery()->HurryByEnergy(price));
    EXPECT_EQ(DataManager::GetCurrentEnergy(), energy - price);
    EXPECT_TRUE(Delivery()->IsEmpty());
    EXPECT_EQ(tips, (std::vector<std::string>{"tips.货物到达"}));
    ASSERT_TRUE(WaitForBoxes(baseBoxes + 1));

    // Exactly the price is enough; one less is refused with nothing taken.
    tips.clear();
    Delivery()->AddGoodsToSqueue(Cola);
    Delivery()->AddGoodsToSqueue(Milk);
    DataManager::AddEnergy(4 - DataManager::GetCurrentEnergy(), "server", "");
    EXPECT_FALSE(Delivery()->HurryByEnergy(5));
    EXPECT_EQ(tips, (std::vector<std::string>{"tips.体力不足"}));
    EXPECT_EQ(Delivery()->Count(), 2);
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 4);
    EXPECT_TRUE(Delivery()->HurryByEnergy(4));
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 0);
    EXPECT_EQ(Delivery()->Count(), 1);
}

TEST_F(GoodsDeliveryTest, HurryByVideoChecksTheQueueAgainWhenTheRewardComes) {
    BootReady();
    sdk->holdVideo = true;
    Delivery()->AddGoodsToSqueue(Apple);
    Delivery()->HurryByVideo();
    EXPECT_EQ(sdk->videoScenes.back(), "add_speed");
    // The package arrives by itself while the video plays.
    ArrivalOf(1, 1);
    ASSERT_TRUE(Delivery()->IsEmpty());
    sdk->FinishVideos(true);
    EXPECT_TRUE(std::find(tips.begin(), tips.end(), "tips.货物到达") == tips.end());

    // With a package left, the reward makes it arrive now.
    Delivery()->AddGoodsToSqueue(Cola);
    Delivery()->HurryByVideo();
    sdk->FinishVideos(true);
    EXPECT_TRUE(Delivery()->IsEmpty());
    EXPECT_EQ(tips.back(), "tips.货物到达");
    // A video closed early gives nothing.
    Delivery()->AddGoodsToSqueue(Milk);
    Delivery()->HurryByVideo();
    sdk->FinishVideos(false);
    EXPECT_EQ(Delivery()->Count(), 1);
}

TEST_F(GoodsDeliveryTest, ARackPackageBecomesAnUnplacedRackNotABox) {
    BootReady();
    const std::size_t racks = RackManager::Instance()->allRacks.size();
    Delivery()->AddGoodsToSqueue(ProduceRack);
    ASSERT_TRUE(Delivery()->HurryByEnergy(GoodsDeliveryManager::HurryPrice(30)));
    ASSERT_EQ(RackManager::Instance()->allRacks.size(), racks + 1);
    const RackItem* rack = RackManager::Instance()->allRacks.back().Get();
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->myData.RackGoodsID, ProduceRack);
    EXPECT_FALSE(rack->myData.OnSet);
    StepSeconds(2.0);
    EXPECT_EQ(Boxes().size(), baseBoxes);
}

// A saved queue whose packages are long overdue: nothing arrives before the shop is ready, nothing is lost
// on the way, and a package that can never arrive is dropped with an error instead of blocking the rest.
TEST_F(GoodsDeliveryTest, OverduePackagesAtStartArriveOnceTheShopIsReadyAndAreNeverLost) {
    const std::string overdue = std::to_string(static_cast<int64_t>(test::FixedUnixTime) - 86400);
    GameTool::SetString(GoodsDeliveryManager::SAVE_DATA_KEYWORD,
                        "7," + overdue + ";x,1;9999," + overdue + ";0," + overdue);
    engine->clock().UseSimulated(test::FixedUnixTime + 0.5);
    Boot();
    bool early = false;
    bool lost = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            GoodsDeliveryManager* delivery = GoodsDeliveryManager::Instance();
            // Three packages are read ("x,1" is skipped); none leaves before the shop is ready.
            if (delivery && delivery->IsAllInit() && !GoodsDeliveryManager::CanDeliver() &&
                delivery->Count() < 3)
                early = true;
            // Every package is either still queued or saved as a box (built or waiting to be).
            int kept = 0;
            for (const CaseData& box : SavedBoxes())
                if (box.type == Cola || box.type == Apple) ++kept;
            for (const GoodsPackage& package : GoodsDeliveryManager::ParseSavedText(
                     GameTool::GetString(GoodsDeliveryManager::SAVE_DATA_KEYWORD)))
                if (package.goodsID == Cola || package.goodsID == Apple) ++kept;
            if (kept < 2) lost = true;
            return delivery && delivery->IsEmpty() && InShopScene() && Shop()->PendingSavedBoxes() == 0;
        },
        90.0));
    EXPECT_FALSE(early);
    EXPECT_FALSE(lost);
    std::vector<int> ids;
    for (const CaseData& box : SavedBoxes())
        ids.push_back(box.type);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Cola), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Apple), 1);
    EXPECT_TRUE(FindLine([](const LogLine& l) { return l.text.find("x,1") != std::string::npos; }));
    EXPECT_TRUE(
        FindLine([](const LogLine& l) { return l.text.find("货物物流：因错误终止") != std::string::npos; }));
}

// The queue survives a restart (the store keeps it), and a package is charged and delivered once only.
TEST_F(GoodsDeliveryTest, TheQueueSurvivesARestartAndArrivesOnce) {
    BootReady();
    Delivery()->AddGoodsToSqueue(Milk);
    StepSeconds(5.0);
    const double before = engine->clock().Now();
    Restart();
    ASSERT_EQ(Delivery()->Count(), 1);
    engine->clock().UseSimulated(before);
    ASSERT_TRUE(StepUntil([] { return GoodsDeliveryManager::Instance()->IsEmpty(); }, 40.0));
    StepSeconds(2.0);
    std::vector<int> ids;
    for (const CaseData& box : SavedBoxes())
        ids.push_back(box.type);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Milk), 1);
}

}  // namespace
}  // namespace mm
