/*
 * Exercises the account values kept by DataManager: energy with its regeneration, experience and
 * level, money with its day totals, and product prices. A typical test writes a starting value
 * straight into the preference store, makes one call and then compares the stored result with what
 * was recorded on the way: tracked events, task triggers, tips and data change announcements. The
 * host must exist and the recorders must be attached before the call, which SetUp takes care of.
 * Time comes from the engine's clock, so periods are passed by moving that clock or by saving a
 * start time in the past.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

#include "account/AccountFixture.h"
#include "data/DataManager.h"
#include "host/PrefStore.h"

namespace mm {
namespace {

class DataManagerTest : public test::AccountFixture {
protected:
    // The base fixture has to be ready before the host is created. Tracked events are cleared
    // last, so whatever the start of the host reported does not count in tests that expect an
    // exact number of events.
    void SetUp() override {
        AccountFixture::SetUp();
        CreateHost();
        RecordTriggers();
        ListenToEvents();
        sdk->tracked.clear();
    }
};

// --- a new account and the energy cap ---

TEST_F(DataManagerTest, ANewAccountStartsWithItsDefaultsAndItsEnergyAboveTheCap) {
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), 20.0f);
    EXPECT_EQ(DataManager::GetCurrentLevel(), 1);
    EXPECT_EQ(DataManager::GetCurrentExp(), 0);
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 100);

    DataManager::AddEnergy(10, "video", "");
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 100);
    EXPECT_TRUE(tips.empty());
    EXPECT_TRUE(Tracked("Currency").empty());
    EXPECT_TRUE(dataChanges.empty());
}

// Starting at 45, a gain of 10 is cut to 5. The event and the tip must carry the 5 that was really
// added, not the 10 that was asked for.
TEST_F(DataManagerTest, AGainThatWouldPassTheCapAddsOnlyUpToIt) {
    GameTool::SetInt(DataManager::CurrentEnergyKey, 45);
    DataManager::AddEnergy(10, "video", "ad");

    EXPECT_EQ(DataManager::GetCurrentEnergy(), 50);
    const auto currency = Tracked("Currency");
    ASSERT_EQ(currency.size(), 1u);
    EXPECT_EQ(Value<std::string>(currency[0], "currency_action"), "get");
    EXPECT_EQ(Value<int>(currency[0], "currency_num"), 5);
    EXPECT_EQ(Value<std::string>(currency[0], "currency_type"), "energy");
    EXPECT_EQ(Value<std::string>(currency[0], "scene"), "video");
    EXPECT_EQ(Value<std::string>(currency[0], "message"), "ad");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "Energy +5");
    // At the cap no regeneration period runs.
    EXPECT_EQ(GameTool::GetString(DataManager::EnergyStartCDTimeKey), "0");
}

TEST_F(DataManagerTest, SpendingEnergyTipsCountsAndStartsARegenerationPeriod) {
    GameTool::SetInt(DataManager::CurrentEnergyKey, 50);
    GameTool::SetString(DataManager::EnergyStartCDTimeKey, "0");
    DataManager::AddEnergy(-5, "server", "");

    EXPECT_EQ(DataManager::GetCurrentEnergy(), 45);
    EXPECT_EQ(tips, std::vector<std::string>{"Energy -5"});
    // The task trigger counts the cost as a positive 5, while the tracked event below keeps the
    // sign and reports -5.
    EXPECT_EQ(TriggerTotal(E_TaskTriggerId::EnergyCost), 5);
    EXPECT_EQ(Value<std::string>(Tracked("Currency").at(0), "currency_action"), "use");
    EXPECT_EQ(Value<int>(Tracked("Currency").at(0), "currency_num"), -5);
    EXPECT_EQ(GameTool::GetString(DataManager::EnergyStartCDTimeKey), std::to_string(Now()));
    // The period has only just started, so all of its 600 seconds are left.
    EXPECT_EQ(DataManager::GetEnergyCd(), 600);
    // Money, energy and experience progress are announced, in this order.
    ASSERT_EQ(dataChanges.size(), 3u);
    EXPECT_EQ(dataChanges[0], (InforData{E_InforDataType::Money, 20.0f}));
    EXPECT_EQ(dataChanges[1], (InforData{E_InforDataType::San, 45.0f}));
    EXPECT_EQ(dataChanges[2], (InforData{E_InforDataType::Exp, 0.0f}));
}

// --- energy regeneration ---

TEST_F(DataManagerTest, RegenerationAddsTheWholePeriodsAndCarriesTheRestOver) {
    GameTool::SetInt(DataManager::CurrentEnergyKey, 40);
    const int64_t start = Now() - 1900;
    GameTool::SetString(DataManager::EnergyStartCDTimeKey, std::to_string(start));

    DataManager::CheckAndSetEnergyCd();

    EXPECT_EQ(DataManager::GetCurrentEnergy(), 43);
    EXPECT_EQ(GameTool::GetString(DataManager::EnergyStartCDTimeKey), std::to_string(start + 1800));
    // 100 seconds of the next period have passed.
    EXPECT_EQ(DataManager::GetEnergyCd(), 500);
    const auto currency = Tracked("Currency");
    ASSERT_EQ(currency.size(), 1u);
    EXPECT_EQ(Value<std::string>(currency[0], "scene"), "Energy_Cd");
    EXPECT_EQ(Value<int>(currency[0], "currency_num"), 3);
}

TEST_F(DataManagerTest, RegenerationFollowsThePeriodThatIsSaved) {
    struct Case {
        const char* name;
        int energy;
        std::optional<std::string> start;  // text; "now-N" is written relative to now
        int64_t startOffset;               // used when start is "rel"
        int expectedEnergy;
        std::string expectedStart;  // "now", "0", "keep" or "start+N"
        int64_t expectedShift;
    };
    // In the first row three periods have passed, but 48 + 3 is cut to 50 and the start becomes
    // "0", the mark for no running period. The rows from "text" on must restart the period without
    // granting energy. Reading just the leading digits of "1.8e9", or accepting -600, would put
    // the start decades back and fill the energy at once.
    const Case cases[] = {
        {"reaching the cap ends the period", 48, "rel", -1900, 50, "0", 0},
        {"at the cap nothing runs", 50, "rel", -5000, 50, "0", 0},
        {"no period yet starts one", 40, std::nullopt, 0, 40, "now", 0},
        {"\"0\" starts one", 40, std::string("0"), 0, 40, "now", 0},
        {"a period that runs is left alone", 40, "rel", -100, 40, "keep", 0},
        {"a start in the future: the clock went back", 40, "rel", 300, 40, "now", 0},
        {"exactly one period", 40, "rel", -600, 41, "start+N", 600},
        {"text", 40, std::string("abc"), 0, 40, "now", 0},
        {"empty text", 40, std::string(""), 0, 40, "now", 0},
        {"a decimal", 40, std::string("1798026000.5"), 0, 40, "now", 0},
        {"an exponent", 40, std::string("1.8e9"), 0, 40, "now", 0},
        {"beyond 64 bits", 40, std::string("99999999999999999999"), 0, 40, "now", 0},
        {"negative", 40, std::string("-600"), 0, 40, "now", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTool::SetInt(DataManager::CurrentEnergyKey, c.energy);
        // Removes the start left by the case before, so that a row without a start really runs
        // without the key.
        GameTool::DeleteKey(DataManager::EnergyStartCDTimeKey);
        const int64_t start = Now() + c.startOffset;
        if (c.start) {
            GameTool::SetString(DataManager::EnergyStartCDTimeKey,
                                *c.start == "rel" ? std::to_string(start) : *c.start);
        }
        const std::string before = GameTool::GetString(DataManager::EnergyStartCDTimeKey);

        DataManager::CheckAndSetEnergyCd();

        EXPECT_EQ(DataManager::GetCurrentEnergy(), c.expectedEnergy);
        const std::string stored = GameTool::GetString(DataManager::EnergyStartCDTimeKey);
        // "keep" matches none of the conditions below, so the text read before the call stays the
        // expectation.
        std::string expected = before;
        if (c.expectedStart == "now") expected = std::to_string(Now());
        if (c.expectedStart == "0") expected = "0";
        if (c.expectedStart == "start+N") expected = std::to_string(start + c.expectedShift);
        EXPECT_EQ(stored, expected);
    }
}

// 3630 seconds pass in one jump with no call in between. They make six periods with 30 seconds
// over, hence 30 + 6 = 36 energy and 600 - 30 = 570 seconds left.
TEST_F(DataManagerTest, RegenerationCountsTimeThatPassedWhileTheGameWasClosed) {
    GameTool::SetInt(DataManager::CurrentEnergyKey, 30);
    DataManager::CheckAndSetEnergyCd();  // a period begins now
    engine->clock().Advance(6 * 600 + 30);
    DataManager::CheckAndSetEnergyCd();
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 36);
    EXPECT_EQ(DataManager::GetEnergyCd(), 570);
}

// --- experience and level ---

TEST_F(DataManagerTest, TheExperienceNeededGrowsByTwoPerLevel) {
    EXPECT_EQ(DataManager::ExpNeedForLevel(1), 7);
    EXPECT_EQ(DataManager::ExpNeedForLevel(2), 9);
    EXPECT_EQ(DataManager::ExpNeedForLevel(10), 25);
    GameTool::SetInt(DataManager::CurrentLevelKey, 2);
    GameTool::SetInt(DataManager::CurrentExpKey, 3);
    EXPECT_FLOAT_EQ(DataManager::GetCurrentExpProgress(), 3.0f / 9.0f);
}

// Levels 1 to 3 cost 7, 9 and 11: 30 - 7 - 9 - 11 = 3, which is less than the 13 needed at level
// 4, so the loop stops there. Each level passed is tracked and announced separately, but the
// experience only once at the end.
TEST_F(DataManagerTest, AddExpLevelsUpAsOftenAsTheExperienceAllows) {
    DataManager::AddExp(30);

    EXPECT_EQ(DataManager::GetCurrentLevel(), 4);
    EXPECT_EQ(DataManager::GetCurrentExp(), 3);
    EXPECT_EQ(TriggerReports(E_TaskTriggerId::OnLevelUp), 3);
    const auto game = Tracked("Game");
    ASSERT_EQ(game.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Value<std::string>(game[i], "game_action"), "level_up");
        // The event names the level just reached, so the first one says 2.
        EXPECT_EQ(Value<int>(game[i], "shop_level"), i + 2);
    }
    // The level changes, then the remaining experience's progress.
    ASSERT_EQ(dataChanges.size(), 4u);
    EXPECT_EQ(dataChanges[0], (InforData{E_InforDataType::Level, 2.0f}));
    EXPECT_EQ(dataChanges[2], (InforData{E_InforDataType::Level, 4.0f}));
    EXPECT_EQ(dataChanges[3], (InforData{E_InforDataType::Exp, 3.0f / 13.0f}));
}

TEST_F(DataManagerTest, ALevelUpReportsTheTimeSinceTheLastOne) {
    DataManager::AddExp(7);
    // No earlier level-up is saved yet, so there is nothing to measure from and the time is 0. The
    // same call saves the current time, from which the next level-up measures its 125 seconds.
    EXPECT_EQ(Value<int>(Tracked("Game").at(0), "upgrade_time"), 0);
    EXPECT_EQ(GameTool::GetString(DataManager::LevelUpTimeKey), std::to_string(Now()));
    engine->clock().Advance(125);
    DataManager::AddExp(9);
    EXPECT_EQ(Value<int>(Tracked("Game").at(1), "upgrade_time"), 125);
    // A damaged time counts as no time.
    GameTool::SetString(DataManager::LevelUpTimeKey, "yesterday");
    DataManager::AddLevel(1);
    EXPECT_EQ(Value<int>(Tracked("Game").at(2), "upgrade_time"), 0);
    EXPECT_EQ(DataManager::GetCurrentLevel(), 4);
    // Nothing for zero experience or a negative level.
    DataManager::AddExp(0);
    DataManager::AddLevel(-1);
    EXPECT_EQ(Tracked("Game").size(), 3u);
}

// At level -40 the formula 5 + 2 * level would give a need of -75, and taking that away would add
// experience. The expected result shows a need of 7 for each step instead: 20 - 7 - 7 = 6, two
// levels up, and 6 is not enough for a third.
TEST_F(DataManagerTest, ADamagedLevelStillEndsTheLevelUpLoop) {
    GameTool::SetInt(DataManager::CurrentLevelKey, -40);
    DataManager::AddExp(20);
    EXPECT_EQ(DataManager::GetCurrentLevel(), -38);
    EXPECT_EQ(DataManager::GetCurrentExp(), 6);
}

// --- money ---

TEST_F(DataManagerTest, MoneyChangesFeedTheDayTotalsAndTheTasks) {
    struct Case {
        float money;
        const char* scene;
        float income, itemCost, otherCost;
        E_TaskTriggerId trigger;
        int count;
        double reported;
    };
    // A cost goes to the item total for the scene "product" and to the other total for "license";
    // gains go to income. The two triggers round differently: costs go to the nearest whole number
    // with halves to even (2.5 gives 2, 3.5 gives 4), profits go up (0.1 gives 1, 12.3 gives 13).
    // The reported amount has two decimals, again with halves to even, so 0.125 becomes 0.12 and
    // 0.375 becomes 0.38.
    const Case cases[] = {
        {-2.5f, "product", 0.0f, -2.5f, 0.0f, E_TaskTriggerId::MoneyCost, 2, -2.5},
        {-3.5f, "license", 0.0f, 0.0f, -3.5f, E_TaskTriggerId::MoneyCost, 4, -3.5},
        {0.1f, "garbage_recycling", 0.1f, 0.0f, 0.0f, E_TaskTriggerId::Profit, 1, 0.1},
        {12.3f, "pos", 12.3f, 0.0f, 0.0f, E_TaskTriggerId::Profit, 13, 12.3},
        {0.125f, "cash", 0.125f, 0.0f, 0.0f, E_TaskTriggerId::Profit, 1, 0.12},
        {0.375f, "cash", 0.375f, 0.0f, 0.0f, E_TaskTriggerId::Profit, 1, 0.38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        // Day totals, triggers and events add up across calls, so all of them are emptied to let
        // each row see its own change only. The balance is set to 100 so that costs have something
        // to be taken from.
        DataManager::RestVlueData();
        GameTool::SetFloat(DataManager::CurrentMoneyKey, 100.0f);
        triggers.clear();
        sdk->tracked.clear();

        DataManager::AddMoney(c.money, c.scene, "【Apple】");

        EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), 100.0f + c.money);
        EXPECT_FLOAT_EQ(DataManager::Income(), c.income);
        EXPECT_FLOAT_EQ(DataManager::ItemCost(), c.itemCost);
        EXPECT_FLOAT_EQ(DataManager::OtherCost(), c.otherCost);
        ASSERT_EQ(triggers.size(), 1u);
        EXPECT_EQ(triggers[0].id, c.trigger);
        EXPECT_EQ(triggers[0].count, c.count);
        const auto currency = Tracked("Currency");
        ASSERT_EQ(currency.size(), 1u);
        EXPECT_EQ(Value<std::string>(currency[0], "currency_action"), c.money > 0 ? "get" : "use");
        EXPECT_DOUBLE_EQ(Value<double>(currency[0], "currency_num"), c.reported);
        EXPECT_EQ(Value<std::string>(currency[0], "currency_type"), "money");
        EXPECT_EQ(Value<std::string>(currency[0], "scene"), c.scene);
        EXPECT_EQ(Value<std::string>(currency[0], "message"), "【Apple】");
        EXPECT_EQ(Value<int>(currency[0], "game_day"), 0);
        EXPECT_EQ(Value<int>(currency[0], "life_day"), 0);
    }
}

// One NaN or infinity added to the balance would stay in it for good, because no later sum could
// bring it back to a finite value. Such amounts are dropped before anything is stored, tracked or
// counted.
TEST_F(DataManagerTest, NothingHappensForNoMoneyOrForAnAmountThatIsNoNumber) {
    DataManager::AddMoney(0.0f, "cash", "");
    DataManager::AddMoney(std::nanf(""), "cash", "");
    DataManager::AddMoney(INFINITY, "cash", "");
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), 20.0f);
    EXPECT_TRUE(Tracked("Currency").empty());
    EXPECT_TRUE(triggers.empty());
}

// Three calls leave a single buy event. The flag is cleared along with the report, so the later
// spending of the same day adds none.
TEST_F(DataManagerTest, OnlyTheFirstSpendingOfANewDayIsReportedAsABuy) {
    DataManager::FirstTimeBuy = true;
    DataManager::AddMoney(5.0f, "cash", "");
    DataManager::AddMoney(-1.0f, "product", "");
    DataManager::AddMoney(-1.0f, "product", "");
    const auto game = Tracked("Game");
    ASSERT_EQ(game.size(), 1u);
    EXPECT_EQ(Value<std::string>(game[0], "game_action"), "buy");
    EXPECT_FALSE(DataManager::FirstTimeBuy);
}

TEST_F(DataManagerTest, TheDayTotalsAlwaysAddUpToTheChangeOfMoney) {
    // The fixed seed repeats the same sequences on each run with the same standard library, so a
    // failure can be reproduced from the sequence number in its message.
    std::mt19937 random(20261223);
    const char* scenes[] = {"product", "license", "cash", "pos", "woker", "server"};
    for (int sequence = 0; sequence < 200; ++sequence) {
        GameTool::DeleteAll();
        DataManager::RestVlueData();
        const float start = DataManager::GetCurrentMoney();
        const int calls = std::uniform_int_distribution<int>(1, 40)(random);
        for (int i = 0; i < calls; ++i) {
            // Amounts are drawn as whole cents from -200.00 to 200.00. A zero may come up; it
            // changes neither side of the comparison.
            const float cents = static_cast<float>(std::uniform_int_distribution<int>(-20000, 20000)(random));
            DataManager::AddMoney(cents / 100.0f, scenes[random() % 6], "");
        }
        const float change = DataManager::GetCurrentMoney() - start;
        const float totals = DataManager::Income() + DataManager::ItemCost() + DataManager::OtherCost();
        // Each call rounds the balance once and one total once, by at most half a unit in the last place
        // (below 0.0005 at these sizes).
        ASSERT_NEAR(totals, change, 0.001f * static_cast<float>(calls)) << "sequence " << sequence;
        // The totals keep their signs: income is never negative and costs are never positive,
        // which is why the three can simply be added up to the change.
        ASSERT_GE(DataManager::Income(), 0.0f);
        ASSERT_LE(DataManager::ItemCost(), 0.0f);
        ASSERT_LE(DataManager::OtherCost(), 0.0f);
    }
}

// Only the day's figures go back to zero. The balance keeps the effect of the three calls: 20 + 10
// - 2 - 1 = 27.
TEST_F(DataManagerTest, TheSettlementClearsTheDayTotals) {
    DataManager::AddMoney(10.0f, "cash", "");
    DataManager::AddMoney(-2.0f, "product", "");
    DataManager::AddMoney(-1.0f, "license", "");
    DataManager::AddCustomersNum();
    DataManager::AddCustomersNum();
    EXPECT_EQ(DataManager::CustomersNum(), 2);
    DataManager::RestVlueData();
    EXPECT_EQ(DataManager::Income(), 0.0f);
    EXPECT_EQ(DataManager::ItemCost(), 0.0f);
    EXPECT_EQ(DataManager::OtherCost(), 0.0f);
    EXPECT_EQ(DataManager::CustomersNum(), 0);
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), 27.0f);
}

// --- product prices ---

TEST_F(DataManagerTest, PricesAreStoredWithTwoDecimalsHalvesToEven) {
    // 3.125, 3.375 and 0.125 are exact in binary, so they are true halves and show the rounding to
    // the even digit: 3.12, 3.38 and 0.12. The stored value must be the very float nearest to the
    // two-decimal number, hence the exact comparison.
    const std::pair<float, float> cases[] = {
        {3.125f, 3.12f}, {3.375f, 3.38f}, {2.5f, 2.5f}, {0.125f, 0.12f}, {1.999f, 2.0f}, {-1.005f, -1.0f},
    };
    for (const auto& [given, stored] : cases) {
        DataManager::SetProductPrice(7, given);
        EXPECT_EQ(PrefStore::Get().KindOf("ProductPrice_7"), PrefKind::Float) << given;
        EXPECT_EQ(GameTool::GetFloat("ProductPrice_7"), stored) << given;
    }
    // A price that is no number is not stored.
    DataManager::SetProductPrice(7, std::nanf(""));
    // The -1 is what the last row of the table left behind for this product.
    EXPECT_EQ(GameTool::GetFloat("ProductPrice_7"), -1.0f);
}

TEST_F(DataManagerTest, SavedPricesOfEveryKindAreReadOrReplacedByTheDefault) {
    struct Case {
        const char* name;
        std::function<void()> store;
        float expectedResult;
        // Differs from the result in one row: old text "3.125" is returned as it was, but saved as
        // 3.12, so the next read would give the rounded price.
        float expectedStored;
        bool warns;
    };
    // Whatever was saved, the key holds a float afterwards, so the conversion from old text is
    // needed only once. A comma alone counts as a decimal comma, but "1,234.5" with both signs is
    // refused. An int is refused too, although 7 would make a price. A missing key takes the
    // default silently, while a value that had to be given up also logs a warning.
    const Case cases[] = {
        {"never priced", [] {}, 3.0f, 3.0f, false},
        {"a float", [] { GameTool::SetFloat("ProductPrice_1", 2.5f); }, 2.5f, 2.5f, false},
        {"old text", [] { GameTool::SetString("ProductPrice_1", "4.25"); }, 4.25f, 4.25f, false},
        {"old text, decimal comma", [] { GameTool::SetString("ProductPrice_1", "3,5"); }, 3.5f, 3.5f, false},
        {"old text, rounded when stored", [] { GameTool::SetString("ProductPrice_1", "3.125"); }, 3.125f,
         3.12f, false},
        {"old text with spaces", [] { GameTool::SetString("ProductPrice_1", " 1.5 "); }, 1.5f, 1.5f, false},
        {"words", [] { GameTool::SetString("ProductPrice_1", "cheap"); }, 3.0f, 3.0f, true},
        {"empty text", [] { GameTool::SetString("ProductPrice_1", ""); }, 3.0f, 3.0f, true},
        {"thousands", [] { GameTool::SetString("ProductPrice_1", "1,234.5"); }, 3.0f, 3.0f, true},
        {"NaN text", [] { GameTool::SetString("ProductPrice_1", "NaN"); }, 3.0f, 3.0f, true},
        {"infinity text", [] { GameTool::SetString("ProductPrice_1", "1e99"); }, 3.0f, 3.0f, true},
        {"an int", [] { GameTool::SetInt("ProductPrice_1", 7); }, 3.0f, 3.0f, true},
        {"an infinite float", [] { GameTool::SetFloat("ProductPrice_1", INFINITY); }, 3.0f, 3.0f, true},
    };
    // The loop looks for warnings in the log, so debug output is switched on first.
    GameTool::needDebugLogShow = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTool::DeleteKey("ProductPrice_1");
        c.store();
        // Cleared after the store step, so that only lines logged by the read itself can match.
        lines.clear();
        EXPECT_EQ(DataManager::GetProductPrice(1, 3.0f), c.expectedResult);
        EXPECT_EQ(PrefStore::Get().KindOf("ProductPrice_1"), PrefKind::Float);
        EXPECT_EQ(GameTool::GetFloat("ProductPrice_1"), c.expectedStored);
        EXPECT_EQ(Logged("无法解析商品ID 1 的旧价格", LogLevel::Warning), c.warns);
    }
    // The loop matched only the beginning of the warning; here the quoted old value and the
    // default that replaces it are checked as well.
    GameTool::SetString("ProductPrice_1", "cheap");
    lines.clear();
    DataManager::GetProductPrice(1, 2.5f);
    EXPECT_TRUE(Logged("无法解析商品ID 1 的旧价格 'cheap'，使用默认值 2.5", LogLevel::Warning));
}

// --- announcement ---

TEST_F(DataManagerTest, TriggerEventToUIAnnouncesMoneyEnergyAndProgress) {
    GameTool::SetFloat(DataManager::CurrentMoneyKey, 12.5f);
    GameTool::SetInt(DataManager::CurrentEnergyKey, 33);
    GameTool::SetInt(DataManager::CurrentExpKey, 7);
    GameTool::SetInt(DataManager::CurrentLevelKey, 2);
    DataManager::TriggerEventToUI();
    const std::vector<InforData> expected{
        {E_InforDataType::Money, 12.5f}, {E_InforDataType::San, 33.0f}, {E_InforDataType::Exp, 7.0f / 9.0f}};
    EXPECT_EQ(dataChanges, expected);
}

}  // namespace
}  // namespace mm
