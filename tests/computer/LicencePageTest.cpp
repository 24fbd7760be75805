// The licence page in the booted game over the shipped licence table: every row's state and reason, the
// buy and video faces, buying (money, unlock, walls, the next row, the tutorial), refusing, and the counter
// licences' tab.

#include <algorithm>

#include "computer/ComputerFixture.h"
#include "framework/EventDispatcher.h"
#include "framework/LocalizeString.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Toggle.h"
#include "menus/LicenceTutorial.h"
#include "shopfloor/ShopManager.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

using test::ComputerFixture;
using G = LicenceGrid;

class LicencePageTest : public ComputerFixture {
protected:
    void SetUp() override {
        ComputerFixture::SetUp();
        OpenPage(UI_Shop::PageLicence);
        ASSERT_NE(Licences(), nullptr);
    }
    static LicenceGrid* Row(int id) { return Licences()->RowOf(id); }
    static int ShownWalls() {
        const ShopManager* shop = ShopManager::Instance();
        if (!shop) return -1;
        return static_cast<int>(
            std::count_if(shop->walls.begin(), shop->walls.end(),
                          [](const Handle<GameObject>& w) { return w.Get() && w.Get()->activeSelf(); }));
    }
    static std::string ReasonText(const LicenceGrid* row) {
        return ui::UiTestKit::TextOf(
            GameTool::FindTheChild(row->gameObject(), G::LevelTextName)->gameObject());
    }
};

TEST_F(LicencePageTest, RowsAreTheTableLicencesWithoutServicesInTableOrder) {
    std::vector<int> ids;
    for (const LicenceGrid* row : Licences()->Rows())
        ids.push_back(row->LID());
    ASSERT_EQ(ids.size(), 21u);  // 24 rows, three of them services
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(Licences()->TypeNames(),
              (std::vector<std::string>{"goods", "space", "moneytable", "warehouse"}));
    EXPECT_EQ(Row(6)->gameObject()->name(), "(space)Section 1_Lv.1");
    auto text = [](const LicenceGrid* row, const char* name) {
        return ui::UiTestKit::TextOf(GameTool::FindTheChild(row->gameObject(), name)->gameObject());
    };
    EXPECT_EQ(text(Row(0), G::NameTextName), "Goods Licence 1");
    EXPECT_EQ(text(Row(0), G::PriceTextName), "40");
    EXPECT_EQ(text(Row(13), G::PriceTextName), "1100");
}

TEST_F(LicencePageTest, EachRowShowsTheStateItsTypeLevelAndThePlayerLevelGive) {
    struct Case {
        int level;  // player level
        int id;     // licence row
        int state;
        const char* reason;  // the locked row's reason key
    };
    const Case cases[] = {
        {1, 0, G::Buyable, ""},                   // goods level 1 with no goods licence owned
        {1, 1, G::Locked, G::PreviousLockedKey},  // goods level 2 while no goods licence is owned
        {1, 2, G::Locked, G::PreviousLockedKey},  // two levels ahead of the type
        {1, 6, G::Buyable, ""},                   // the first space licence
        {1, 7, G::Locked, G::PreviousLockedKey},
        {1, 15, G::Owned, ""},                // required level 0: owned from the start
        {1, 16, G::Locked, G::ShopLevelKey},  // the next counter level, but it needs shop level 4
        {1, 20, G::Owned, ""},
        {3, 1, G::Locked, G::PreviousLockedKey},  // level reached, the previous licence is not
        {20, 16, G::Buyable, ""},                 // counter level 1 is owned by "ul" 0
        {20, 17, G::Locked, G::PreviousLockedKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " id " + std::to_string(c.id));
        SetLevel(c.level);
        LicenceGrid* row = Row(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->CheckState(G::CurrentTypeLevel), c.state);
        if (c.state == G::Locked) {
            EXPECT_EQ(row->ReasonKey(), c.reason);
        }
        // The state node shows exactly the display of the state.
        Transform* node = GameTool::FindTheChild(row->gameObject(), G::StateNodeName);
        for (int i = 0; i < node->ChildCount(); ++i)
            EXPECT_EQ(node->GetChild(i)->gameObject()->activeSelf(), i == c.state) << "display " << i;
    }
    SetLevel(1);
    Row(2)->CheckState(G::CurrentTypeLevel);
    EXPECT_EQ(ReasonText(Row(2)), "Unlock the previous licence first");

    // Once goods licence 1 is owned, licence 2 is next of its type and waits for shop level 3 alone.
    UnlockData::UnlockLicence(0, UnlockData::GoodsType);
    EXPECT_EQ(Row(1)->OnTimeState(), G::Locked);
    EXPECT_EQ(Row(1)->ReasonKey(), G::ShopLevelKey);
    EXPECT_EQ(ReasonText(Row(1)), "Requires shop level 3");
}

TEST_F(LicencePageTest, TheBuyFaceFollowsTheMoneyAndAnEqualPriceIsEnough) {
    LicenceGrid* space = Row(6);  // price 60
    SetMoney(59.0f);
    EXPECT_TRUE(GameTool::FindTheChild(space->gameObject(), G::AdName)->gameObject()->activeSelf());
    EXPECT_FALSE(GameTool::FindTheChild(space->gameObject(), G::NormalName)->gameObject()->activeSelf());
    SetMoney(60.0f);  // earning money while the page is open switches the face at once
    EXPECT_TRUE(GameTool::FindTheChild(space->gameObject(), G::NormalName)->gameObject()->activeSelf());
    EXPECT_FALSE(GameTool::FindTheChild(space->gameObject(), G::AdName)->gameObject()->activeSelf());

    ShowTab(1);  // the space tab
    ASSERT_TRUE(space->gameObject()->activeInHierarchy());
    const float otherCost = DataManager::OtherCost();
    ASSERT_TRUE(PressBuy(space));
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), 0.0f);
    EXPECT_FLOAT_EQ(otherCost - DataManager::OtherCost(), 60.0f);  // counted as the day's other cost
    EXPECT_EQ(space->OnTimeState(), G::Owned);
}

TEST_F(LicencePageTest, BuyingTakesTheMoneyUnlocksTheLicenceAndItsWallAndOpensTheNextLevel) {
    SetLevel(2);
    SetMoney(500.0f);
    ShowTab(1);
    const int walls = ShownWalls();
    ASSERT_GT(walls, 0);
    ASSERT_EQ(Row(7)->OnTimeState(), G::Locked);

    ASSERT_TRUE(PressBuy(Row(6)));
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), 440.0f);
    EXPECT_TRUE(UnlockData::CheckServerLock(6));
    EXPECT_EQ(UnlockData::LevelOnThisTime("space"), 1);
    EXPECT_EQ(ShownWalls(), walls - 1);
    // Saved at once: the families' current ids (goods, space ...), then every row looked at.
    const std::string saved = GameTool::GetString(UnlockData::SaveKey);
    EXPECT_EQ(saved.rfind("-1;6;", 0), 0u) << saved;
    EXPECT_NE(saved.find("&6,True"), std::string::npos) << saved;
    EXPECT_EQ(Row(6)->OnTimeState(), G::Owned);
    EXPECT_EQ(Row(7)->OnTimeState(), G::Buyable);  // through OnUpgradeLicence, before any other change
    EXPECT_EQ(Licences()->GetTheFirstCanBuyBtnTF(), Row(0)->BuyBtnRectTransform()->transform());
}

TEST_F(LicencePageTest, TooLittleMoneyBuysNothingOffersTheVideoAndLeavesTheTutorialWhereItIs) {
    TutorialAt(LicenceTutorial::Step_许可证);
    sdk->videoSucceeds = false;
    SetMoney(10.0f);
    const std::string saved = GameTool::GetString(UnlockData::SaveKey);
    Row(0)->GoBuy();
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), 10.0f);
    EXPECT_FALSE(UnlockData::CheckServerLock(0));
    EXPECT_EQ(GameTool::GetString(UnlockData::SaveKey), saved);
    EXPECT_EQ(sdk->videoScenes.back(), G::VideoScene);
    EXPECT_TRUE(askedSteps.empty());

    // A watched video pays 300, and still nothing is bought.
    sdk->videoSucceeds = true;
    Row(0)->GoBuy();
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), 310.0f);
    EXPECT_FALSE(UnlockData::CheckServerLock(0));
    EXPECT_TRUE(askedSteps.empty());
}

TEST_F(LicencePageTest, APurchaseMovesTheTutorialOnFromTheLicenceAndTheExpansionSteps) {
    const std::pair<int, int> steps[] = {{17, 18}, {19, 20}, {12, -1}};
    int id = 0;
    for (const auto& [at, next] : steps) {
        SCOPED_TRACE(at);
        askedSteps.clear();
        TutorialAt(at);
        SetLevel(20);
        SetMoney(5000.0f);
        Row(id++)->GoBuy();
        if (next < 0)
            EXPECT_TRUE(askedSteps.empty());
        else
            EXPECT_EQ(askedSteps, std::vector<int>{next});
    }
}

TEST_F(LicencePageTest, TheCounterTabShowsOnceTheServiceIsBoughtAndStays) {
    auto toggleShown = [](const char* name) {
        for (const Handle<ui::Toggle>& t : Licences()->FunctionToggles())
            if (t.Get() && t.Get()->gameObject()->name() == name) return t.Get()->gameObject()->activeSelf();
        return false;
    };
    EXPECT_TRUE(toggleShown(MenuLience::GoodsToggleName));
    EXPECT_TRUE(toggleShown(MenuLience::SpaceToggleName));
    EXPECT_FALSE(toggleShown(MenuLience::CounterToggleName));
    EXPECT_FALSE(toggleShown("Warehouse"));
    EXPECT_FALSE(Licences()->CanUpgradeCounter());

    UnlockData::UnlockLicence(22, UnlockData::ServerType);     // the service "CounterLT"
    EXPECT_FALSE(toggleShown(MenuLience::CounterToggleName));  // until the page is shown again
    Shop()->SwitchPage(UI_Shop::PageServer);
    Shop()->SwitchPage(UI_Shop::PageLicence);
    Step();
    EXPECT_TRUE(toggleShown(MenuLience::CounterToggleName));
    EXPECT_TRUE(Licences()->CanUpgradeCounter());
    EXPECT_FALSE(toggleShown("Warehouse"));

    // The third tab stands for the third type in table order: the counter licences.
    Licences()->FunctionToggles()[2].Get()->SetIsOn(true);
    EXPECT_EQ(Licences()->OnShowType(), 2);
    EXPECT_TRUE(Row(16)->gameObject()->activeSelf());
    EXPECT_FALSE(Row(0)->gameObject()->activeSelf());
}

// A page built while its object is still switched off and freed without ever waking (a screen made and
// dropped during loading) leaves no listener behind: the next licence unlocked would reach freed memory.
class LicencePageLifetimeTest : public test::EngineFixture {};

TEST_F(LicencePageLifetimeTest, APageFreedBeforeWakingLeavesNoListener) {
    auto listeners = [](E_MessageType type) {
        const auto& all = EventDispatcher::DicMessageType();
        const auto it = all.find(type);
        return it == all.end() ? std::size_t{0} : it->second.size();
    };
    const std::size_t upgradeBefore = listeners(E_MessageType::OnUpgradeLicence);
    const std::size_t dataBefore = listeners(E_MessageType::OnPlayerDataChange);
    GameObject* page = GameObject::Create("LicencePage");
    page->SetActive(false);
    auto* licences = page->AddComponent<MenuLience>();
    licences->Init();  // no rows to build here: it subscribes, reports the missing layout and stops
    EXPECT_EQ(listeners(E_MessageType::OnUpgradeLicence), upgradeBefore + 1);
    GameObject::DestroyImmediate(page);
    EXPECT_EQ(listeners(E_MessageType::OnUpgradeLicence), upgradeBefore);
    EXPECT_EQ(listeners(E_MessageType::OnPlayerDataChange), dataBefore);
    EventDispatcher::TriggerEvent<int, std::string>(E_MessageType::OnUpgradeLicence, 1, "goods");
}

}  // namespace
}  // namespace mm
