// The services page in the booted game: energy prices from the table, the repeatable box cleanup, the
// counter and cashier unlocks, refusals without enough energy, the tutorial; and the box-clearing button,
// whose asked and charged energy agree.

#include <string>
#include <vector>

#include "computer/ComputerFixture.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "host/ui/Button.h"
#include "menus/LicenceTutorial.h"
#include "menus/TempClearAllBox.h"

namespace mm {
namespace {

using test::ComputerFixture;
using G = ServerGrid;

class ServicesPageTest : public ComputerFixture {
protected:
    void SetUp() override {
        ComputerFixture::SetUp();
        EventDispatcher::AddListener(E_MessageType::ClearAllEmptyBox, this, [this] { ++clears; });
        EventDispatcher::AddListener(E_MessageType::ShowTips, static_cast<void*>(&tips),
                                     [this](const std::string& key) { tips.push_back(key); });
        OpenPage(UI_Shop::PageServer);
        ASSERT_NE(Services(), nullptr);
    }
    void TearDown() override {
        EventDispatcher::RemoveListener<>(E_MessageType::ClearAllEmptyBox, this);
        EventDispatcher::RemoveListener<std::string>(E_MessageType::ShowTips, static_cast<void*>(&tips));
        ComputerFixture::TearDown();
    }
    static ServerGrid* Row(const char* name) { return Services()->RowOf(name); }
    int clears = 0;
    std::vector<std::string> tips;
};

TEST_F(ServicesPageTest, RowsAreTheServicesWithTheirEnergyPrices) {
    const std::vector<std::pair<std::string, int>> expected{
        {"ClearLT", 5}, {"CounterLT", 20}, {"CashierLT", 30}};
    std::vector<std::pair<std::string, int>> rows;
    for (const ServerGrid* row : Services()->Rows())
        rows.emplace_back(row->ServiceName(), row->Cost());
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Services()->TypeNames(), std::vector<std::string>{"server"});
    EXPECT_EQ(ui::UiTestKit::TextOf(
                  GameTool::FindTheChild(Row("CounterLT")->gameObject(), G::PriceTextName)->gameObject()),
              "20");
}

TEST_F(ServicesPageTest, StatesFollowTheLevelTheEnergyAndThePurchase) {
    SetLevel(1);
    SetEnergy(4);
    Services()->RefreshAll();
    EXPECT_EQ(Row("ClearLT")->OnTimeState(), G::Available);
    EXPECT_TRUE(GameTool::FindTheChild(Row("ClearLT")->gameObject(), G::AdName)->gameObject()->activeSelf());
    EXPECT_EQ(Row("CounterLT")->OnTimeState(), G::Locked);
    EXPECT_EQ(ui::UiTestKit::TextOf(
                  GameTool::FindTheChild(Row("CashierLT")->gameObject(), G::LevelTextName)->gameObject()),
              "Requires level 7");
    SetEnergy(5);  // an energy change re-checks the shown rows at once
    EXPECT_TRUE(
        GameTool::FindTheChild(Row("ClearLT")->gameObject(), G::NormalName)->gameObject()->activeSelf());
    SetLevel(3);
    Step(static_cast<int>(MenuServer::RecheckSeconds * 60.0f) + 2);  // the page's own re-check
    EXPECT_EQ(Row("CounterLT")->OnTimeState(), G::Available);
}

TEST_F(ServicesPageTest, TheBoxCleanupCanBeBoughtAgainAndAgainAndChargesEachTime) {
    SetEnergy(10);
    ASSERT_TRUE(PressBuy(Row("ClearLT")));
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 5);
    EXPECT_EQ(Row("ClearLT")->OnTimeState(), G::Available);
    ASSERT_TRUE(PressBuy(Row("ClearLT")));  // exactly the cost left: bought, 0 left
    EXPECT_EQ(clears, 2);
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 0);
    EXPECT_FALSE(UnlockData::CheckServerLock(21));
    EXPECT_EQ(tips, (std::vector<std::string>{G::OrderConfirmedTip, G::OrderConfirmedTip}));

    sdk->videoSucceeds = false;
    Row("ClearLT")->GoBuy();  // no energy: the video offer, nothing cleared or charged
    EXPECT_EQ(clears, 2);
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 0);
    EXPECT_EQ(sdk->videoScenes.back(), G::VideoScene);
}

TEST_F(ServicesPageTest, AnUnlockIsKeptAndOwnedForGoodAndOpensTheCounterTab) {
    SetLevel(7);
    SetEnergy(50);
    Services()->RefreshAll();
    ASSERT_TRUE(PressBuy(Row("CounterLT")));
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 30);
    EXPECT_TRUE(UnlockData::CheckServerLockByName("CounterLT"));
    EXPECT_EQ(Row("CounterLT")->OnTimeState(), G::Owned);
    Row("CounterLT")->GoBuy();  // owned: a second press buys nothing
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 30);

    tips.clear();
    ASSERT_TRUE(PressBuy(Row("CashierLT")));
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 0);
    EXPECT_TRUE(UnlockData::CheckServerLockByName("CashierLT"));
    // The idle worker comes with the street's next spawner pass; the purchase itself says only this.
    EXPECT_EQ(tips, (std::vector<std::string>{G::OrderConfirmedTip}));

    Shop()->SwitchPage(UI_Shop::PageLicence);
    Step();
    EXPECT_TRUE(Licences()->CanUpgradeCounter());
}

TEST_F(ServicesPageTest, WithTooLittleEnergyNothingChangesAndFullEnergySaysSo) {
    TutorialAt(LicenceTutorial::Step_许可证);
    SetLevel(7);
    SetEnergy(19);
    sdk->videoSucceeds = true;
    Row("CounterLT")->GoBuy();
    EXPECT_FALSE(UnlockData::CheckServerLock(22));
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 19 + G::VideoEnergy);  // the watched video's energy only
    EXPECT_TRUE(askedSteps.empty());

    // The tutorial moves on after a purchase.
    SetEnergy(50);
    Row("CounterLT")->GoBuy();
    EXPECT_EQ(askedSteps, std::vector<int>{LicenceTutorial::Step_新货架});

    // Energy full and still short of a price is impossible with the shipped table; a price above the
    // maximum shows the tip instead of a video.
    const std::size_t videos = sdk->videoScenes.size();
    SetEnergy(DataManager::MaxEnergy);
    tips.clear();
    Row("CashierLT")->OnWatchAd();
    EXPECT_EQ(tips, std::vector<std::string>{G::EnergyFullTip});
    EXPECT_EQ(sdk->videoScenes.size(), videos);
}

TEST_F(ServicesPageTest, TheClearingButtonAsksForTheEnergyItTakes) {
    GameObject* holder = GameObject::Create("ClearBoxes");
    GameObject* button = GameObject::Create(TempClearAllBox::BuyButtonName, holder);
    button->AddComponent<ui::Button>();
    holder->AddComponent<TempClearAllBox>();
    struct Case {
        int energy;
        int clears;
        int left;
        const char* tip;
    };
    const Case cases[] = {
        {TempClearAllBox::EnergyCost - 1, 0, TempClearAllBox::EnergyCost - 1,
         TempClearAllBox::NotEnoughEnergyTip},
        {TempClearAllBox::EnergyCost, 1, 0, TempClearAllBox::OrderConfirmedTip},
        {12, 1, 7, TempClearAllBox::OrderConfirmedTip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        clears = 0;
        tips.clear();
        SetEnergy(c.energy);
        button->GetComponent<ui::Button>()->onClick.Invoke();
        EXPECT_EQ(clears, c.clears);
        EXPECT_EQ(DataManager::GetCurrentEnergy(), c.left);
        EXPECT_EQ(tips, std::vector<std::string>{c.tip});
    }
    GameObject::Destroy(holder);
}

}  // namespace
}  // namespace mm
