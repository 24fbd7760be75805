// The end-of-day settlement in the booted game: the figures it counts up, the profit bonus, the new day it
// announces, and the day change with the clearing as one step that a kill cannot split.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/Engine.h"
#include "host/PrefStore.h"
#include "hud/HudFixture.h"
#include "progression/TaskManager.h"
#include "support/TutorialDone.h"

namespace mm {
namespace {

class DailySettleTest : public test::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        BootToShop();
        StepSeconds(2.0);
        EventDispatcher::AddListener(E_MessageType::OneDayChange, this,
                                     [this](int type) { newDays += type == 1 ? 1 : 0; });
    }
    void TearDown() override {
        EventDispatcher::RemoveListener<int>(E_MessageType::OneDayChange, this);
        HudFixture::TearDown();
    }
    static void SetDayTotals(int customers, float income, float goods, float other) {
        GameTool::SetInt(DataManager::NumCustomersKey, customers);
        GameTool::SetFloat(DataManager::IncomeKey, income);
        GameTool::SetFloat(DataManager::CostByProductKey, goods);
        GameTool::SetFloat(DataManager::CostByOtherKey, other);
    }
    // Runs the day to 21:00 and ends it on the display.
    void EndTheDay() {
        RunTheDayToItsEnd();
        ASSERT_TRUE(Press(Hud(), UI_Hud::NextDayButtonName));
        ASSERT_TRUE(Shown(E_UiId::DailyCounter));
    }
    void WaitForTheCount() {
        ASSERT_TRUE(StepUntil([] { return Settle()->IsCounted(); }, 10.0));
        StepSeconds(1.0);
    }

    static glm::vec4 ColourOf(const char* name) {
        return Widget(Settle(), name)->GetComponent<ui::Text>()->color();
    }
    static bool Near(glm::vec4 a, glm::vec4 b) {
        return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-4f)));
    }

    int newDays = 0;
};

TEST_F(DailySettleTest, AProfitableDayCountsUpItsFiguresAndPaysTwentyPercentForAVideo) {
    SetDayTotals(9, 120.0f, -80.0f, -5.0f);
    const float money = DataManager::GetCurrentMoney();
    EndTheDay();
    // The bar and the bonus wait until the figures have been counted.
    EXPECT_FALSE(Active(Settle(), UI_DailySettle::BackButtonName));
    WaitForTheCount();

    struct Row {
        const char* name;
        const char* text;
    };
    for (const Row& r :
         {Row{UI_DailySettle::CustomersTextName, "9"}, Row{UI_DailySettle::IncomeTextName, "120.00"},
          Row{UI_DailySettle::SuppiyCostTextName, "-80.00"}, Row{UI_DailySettle::OtherCopsTextName, "-5.00"},
          Row{UI_DailySettle::ProfitTextName, "35.00"}})
        EXPECT_EQ(TextOf(Settle(), r.name), r.text) << r.name;
    EXPECT_EQ(TextOf(Settle(), UI_DailySettle::DaysTitleName), "Day 1 Report");
    EXPECT_TRUE(Near(ColourOf(UI_DailySettle::ProfitTextName), Settle()->positiveColour));
    EXPECT_TRUE(Near(ColourOf(UI_DailySettle::SuppiyCostTextName), Settle()->negativeColour));
    EXPECT_FLOAT_EQ(Settle()->CurrentProfit(), 35.0f);
    ASSERT_TRUE(Active(Settle(), UI_DailySettle::MoreProfitButtonName));

    // The video plays on the desktop overlay or the test channel; watched, it pays 7.00 and closes.
    ASSERT_TRUE(Press(Settle(), UI_DailySettle::MoreProfitButtonName));
    Step(2);
    EXPECT_NEAR(DataManager::GetCurrentMoney(), money + 7.0f, 1e-4);
    EXPECT_FALSE(Shown(E_UiId::DailyCounter));
    EXPECT_EQ(newDays, 1);
    // The bonus is income of the new day.
    EXPECT_NEAR(DataManager::Income(), 7.0f, 1e-4);
    // The new day waits for the shop to open.
    EXPECT_TRUE(Active(Hud(), "DayStart"));
}

TEST_F(DailySettleTest, ADayWithoutSalesShowsZeroInRedAndOffersNoBonus) {
    EndTheDay();
    WaitForTheCount();
    EXPECT_EQ(TextOf(Settle(), UI_DailySettle::IncomeTextName), "0.00");
    EXPECT_EQ(TextOf(Settle(), UI_DailySettle::ProfitTextName), "0.00");
    EXPECT_TRUE(Near(ColourOf(UI_DailySettle::ProfitTextName), Settle()->negativeColour));
    EXPECT_FALSE(Active(Settle(), UI_DailySettle::MoreProfitButtonName));
    ASSERT_TRUE(Press(Settle(), UI_DailySettle::BackButtonName));
    EXPECT_FALSE(Shown(E_UiId::DailyCounter));
    EXPECT_EQ(newDays, 1);
    Step(5);
    EXPECT_EQ(newDays, 1);
}

TEST_F(DailySettleTest, TheDayChangeAndTheClearingReachTheDiskInOneStep) {
    SetDayTotals(4, 50.0f, -20.0f, -1.0f);

    RunTheDayToItsEnd();
    ASSERT_TRUE(Press(Hud(), UI_Hud::NextDayButtonName));
    // The new morning, the zeroed totals and the finished day's copy are written together (the kill test
    // below reads them back from the file).
    EXPECT_FLOAT_EQ(GameTool::GetFloat(TimeMangaer::GameTimeKey), 825.0f);
    EXPECT_EQ(DataManager::CustomersNum(), 0);
    EXPECT_FLOAT_EQ(DataManager::Income(), 0.0f);
    EXPECT_FLOAT_EQ(DataManager::ItemCost(), 0.0f);
    DailySettleData copy;
    ASSERT_TRUE(DailySettleData::FromJson(GameTool::GetString(UI_DailySettle::PendingKey), copy));
    EXPECT_EQ(copy, (DailySettleData{1, 4, 50.0f, -20.0f, -1.0f}));
    // The screen still shows the finished day.
    WaitForTheCount();
    EXPECT_EQ(TextOf(Settle(), UI_DailySettle::ProfitTextName), "29.00");
}

TEST_F(DailySettleTest, DailySettleRecordsReadBackAndRefuseDamagedText) {
    const DailySettleData data{3, 12, 150.5f, -60.25f, -2.0f};
    DailySettleData back;
    ASSERT_TRUE(DailySettleData::FromJson(data.ToJson(), back));
    EXPECT_EQ(back, data);
    for (const char* bad : {"", "[]", "{\"day\":1}",
                            "{\"day\":\"1\",\"customers\":0,\"income\":0,\"itemCost\":0,"
                            "\"otherCost\":0}",
                            "not json"}) {
        DailySettleData untouched = data;
        EXPECT_FALSE(DailySettleData::FromJson(bad, untouched)) << bad;
        EXPECT_EQ(untouched, data);
    }
}

// A run that ends on the settlement screen, and the start after it: the game's own preference file, the
// first run stopped without hiding the screen (a kill after the step), the second booted from the file.
class DailySettleKillTest : public test::HudFixture {};

TEST_F(DailySettleKillTest, AKillOnTheSettlementCountsTheDayOnceAndKeepsItsFiguresApart) {
    const std::string file = (dataDir / "prefs.sqlite").string();
    PrefStore::Get().Close();
    ASSERT_TRUE(PrefStore::Get().Open(file));
    BootToShop();
    StepSeconds(1.0);
    GameTool::SetInt(DataManager::NumCustomersKey, 6);
    GameTool::SetFloat(DataManager::IncomeKey, 90.0f);
    GameTool::SetFloat(DataManager::CostByProductKey, -30.0f);
    RunTheDayToItsEnd();
    ASSERT_TRUE(Press(Hud(), UI_Hud::NextDayButtonName));
    {
        // At once, before another frame: the new morning, the cleared totals and the day's task count
        // ("GameDay", mission 102) are on disk together.
        PrefStore disk;
        ASSERT_TRUE(disk.Open(file));
        EXPECT_FLOAT_EQ(disk.GetFloat(TimeMangaer::GameTimeKey), 825.0f);
        EXPECT_EQ(disk.GetInt(DataManager::NumCustomersKey), 0);
        EXPECT_THAT(disk.GetString(TaskManager::AllTaskProcessKey),
                    ::testing::HasSubstr("{\"taskId\":102,\"currentCount\":1,"));
        disk.Close();
    }
    StepSeconds(0.5);  // killed while the figures count up

    // The kill: what is on disk now is all the next start gets.
    const std::string killed = (dataDir / "killed.sqlite").string();
    {
        PrefStore disk;
        ASSERT_TRUE(disk.Open(file));
        EXPECT_FLOAT_EQ(disk.GetFloat(TimeMangaer::GameTimeKey), 825.0f);
        EXPECT_EQ(disk.GetInt(DataManager::NumCustomersKey), 0);
        EXPECT_FLOAT_EQ(disk.GetFloat(DataManager::IncomeKey), 0.0f);
        EXPECT_TRUE(disk.HasKey(UI_DailySettle::PendingKey));
        disk.Close();
    }
    std::filesystem::copy_file(file, killed);
    for (const char* side : {"-wal", "-shm"})
        if (std::filesystem::exists(file + side)) std::filesystem::copy_file(file + side, killed + side);

    // The next start, from the killed file.
    engine.reset();
    PrefStore::Get().Close();
    test::ResetGameState();
    TavroSdk::Shutdown();
    sdk = &TavroTestSdk::Install();
    engine = std::make_unique<Engine>();
    engine->SetSimulatedTime(true);
    engine->clock().UseFixed(test::FixedUnixTime + 600);
    engine->clock().SetUtcOffset(0);
    ASSERT_TRUE(PrefStore::Get().Open(killed));
    test::StartWithTutorialDone();
    boot::GameBoot::Register(*engine);
    kit = std::make_unique<ui::UiTestKit>(*engine);
    BootToShop();
    Step(2);

    // The day is not ended a second time: it is day 1, waiting to open, and the report shows again.
    EXPECT_EQ(Clock().GameDay(), 1);
    EXPECT_FALSE(Clock().IsNight());
    ASSERT_TRUE(Shown(E_UiId::DailyCounter));
    ASSERT_TRUE(StepUntil([] { return Settle()->IsCounted(); }, 10.0));
    EXPECT_EQ(TextOf(Settle(), UI_DailySettle::CustomersTextName), "6");
    EXPECT_EQ(TextOf(Settle(), UI_DailySettle::ProfitTextName), "60.00");
    // The new day's totals start from zero.
    EXPECT_EQ(DataManager::CustomersNum(), 0);
    EXPECT_FLOAT_EQ(DataManager::Income(), 0.0f);
    ASSERT_TRUE(Press(Settle(), UI_DailySettle::BackButtonName));
    EXPECT_FALSE(GameTool::HasKey(UI_DailySettle::PendingKey));
    EXPECT_TRUE(Active(Hud(), "DayStart"));
    PrefStore::Get().Close();
    PrefStore::Get().Open("");
}

}  // namespace
}  // namespace mm
