// The heads-up display in the booted game: its layout contract, the tip queue, the money display, the energy
// countdown, the day prompts and the next-day button, the box reward cycle and the screen groups.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/UnixTimeText.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "hud/HudFixture.h"
#include "host/GameObject.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "progression/TaskType.h"
#include "shopfloor/GoodsDeliveryInfo.h"

namespace mm {
namespace {

std::string F2(float value) {
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", static_cast<double>(value));
    return t;
}

class HudTest : public test::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        BootToShop();
        // Let the first money count (0 -> 20) finish.
        StepSeconds(2.0);
    }
    static int TextsShownAsTips(const std::string& text) {
        int n = 0;
        for (const std::string& queued : Hud()->TipsQueue())
            n += queued == text ? 1 : 0;
        return n;
    }
    static std::string ShownTip() { return Active(Hud(), UI_Hud::TipsRootName) ? TextOf(Hud(), UI_Hud::TipsTextName) : ""; }
};

TEST_F(HudTest, TheLayoutCarriesEveryNameTheDisplayLooksFor) {
    for (const char* name :
         {UI_Hud::LevelTextName, UI_Hud::DayTextName, UI_Hud::SettingButtonName, UI_Hud::TaskButtonName,
          UI_Hud::SidebarButtonName, UI_Hud::RecordButtonName, UI_Hud::RecordIconName, UI_Hud::BoxRewardButtonName,
          UI_Hud::ShopButtonName, UI_Hud::OffersButtonName, UI_Hud::NextDayButtonName, UI_Hud::SanityTextName,
          UI_Hud::SanityCDTextName, UI_Hud::MoneyTextName, UI_Hud::TimeTextName, UI_Hud::MoneyChangeName,
          UI_Hud::ExpSliderName, UI_Hud::GoodsDeliveryInfoName, UI_Hud::TipsRootName, UI_Hud::TipsTextName,
          UI_Hud::DaysTipsRootName, UI_Hud::SecondLayoutRootName, UI_Hud::ThirdLayoutRootName,
          UI_Hud::NextDayHandName})
        EXPECT_NE(Widget(Hud(), name), nullptr) << name;
    // The missions button's first child is its red dot, hidden until a task is complete.
    GameObject* tasks = Widget(Hud(), UI_Hud::TaskButtonName);
    ASSERT_GT(tasks->transform()->ChildCount(), 0);
    EXPECT_FALSE(tasks->transform()->GetChild(0)->gameObject()->activeSelf());
    EventDispatcher::TriggerEvent(E_MessageType::HasTaskComplete, TaskType::Daily);
    EXPECT_TRUE(tasks->transform()->GetChild(0)->gameObject()->activeSelf());

    // The labels of a new game: level 1, the first day, 09:00, 20 money, 100 energy.
    EXPECT_EQ(TextOf(Hud(), UI_Hud::LevelTextName), "Lv.1");
    EXPECT_EQ(TextOf(Hud(), UI_Hud::DayTextName), "Day 1");
    EXPECT_EQ(TextOf(Hud(), UI_Hud::TimeTextName), "09:00AM");
    EXPECT_EQ(TextOf(Hud(), UI_Hud::MoneyTextName), "20.00");
    EXPECT_EQ(TextOf(Hud(), UI_Hud::SanityTextName), "100");
    // The delivery panel's home carries the delivery widget, hidden while nothing is on its way; the money
    // change template is hidden.
    EXPECT_NE(Widget(Hud(), UI_Hud::GoodsDeliveryInfoName)->GetComponent<GoodsDeliveryInfo>(), nullptr);
    EXPECT_FALSE(Widget(Hud(), UI_Hud::GoodsDeliveryInfoName)->activeSelf());
    EXPECT_FALSE(Widget(Hud(), UI_Hud::MoneyChangeName)->activeSelf());
}

TEST_F(HudTest, TipsShowOneAtATimeInOrderForTwoAndAHalfSecondsEachWithoutRepeats) {
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string("tips.体力不足"));
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string("tips.体力不足"));
    EventDispatcher::TriggerEvent(E_MessageType::ShowTipsString, std::string("Hello there"));
    ASSERT_EQ(Hud()->TipsQueue().size(), 2u);
    EXPECT_EQ(TextsShownAsTips("Not enough energy."), 1);

    Step();
    EXPECT_EQ(ShownTip(), "Not enough energy.");
    StepSeconds(2.4);
    EXPECT_EQ(ShownTip(), "Not enough energy.");
    // At 2.5 s the tip leaves the queue and shrinks away for 0.3 s; then the next one comes.
    StepSeconds(0.2);
    EXPECT_EQ(Hud()->TipsQueue().size(), 1u);
    StepSeconds(0.3);
    EXPECT_EQ(ShownTip(), "Hello there");
    StepSeconds(2.9);
    EXPECT_TRUE(Hud()->TipsQueue().empty());
    EXPECT_FALSE(Active(Hud(), UI_Hud::TipsRootName));

    // A key the table does not know shows nothing and says so in the log.
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string("tips.没有这个键"));
    EXPECT_TRUE(Hud()->TipsQueue().empty());
    EXPECT_EQ(CountLines("提示文字：tips.没有这个键 获取失败"), 1);
}

TEST_F(HudTest, MoneyChangesFloatBesideTheAmountAndTheTotalCountsToTheNewValue) {
    struct Case {
        float change;
        bool floats;           // the change display plays
        const char* floating;  // its text
        float countStartsAfter;
    };
    const Case cases[] = {
        {0.05f, false, "", 0.0f},
        {0.2f, true, "0.20", 0.8f},
        {12.5f, true, "12.50", 0.8f},
        {-12.5f, true, "-12.50", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const float before = DataManager::GetCurrentMoney();
        const float after = before + c.change;
        const int copiesBefore = static_cast<int>(Hud()->gameObject()->transform()->ChildCount());
        DataManager::AddMoney(c.change, "test", "");
        const int copies = static_cast<int>(Hud()->gameObject()->transform()->ChildCount()) - copiesBefore;
        EXPECT_EQ(copies, c.floats ? 1 : 0);
        if (!c.floats) {
            EXPECT_EQ(TextOf(Hud(), UI_Hud::MoneyTextName), F2(after));
            continue;
        }
        GameObject* copy = Hud()->gameObject()->transform()->GetChild(copiesBefore)->gameObject();
        EXPECT_EQ(copy->name(), UI_Hud::MoneyChangeName);
        EXPECT_EQ(ui::UiTestKit::TextOf(copy), c.floating);
        const auto* text = copy->GetComponentInChildren<ui::Text>(true);
        EXPECT_EQ(text->color(), c.change > 0 ? Hud()->gainColour : Hud()->spendColour);
        // The total stands while a gain rises, and starts counting at once for a spend.
        StepSeconds(c.countStartsAfter > 0.0f ? 0.5 : 0.2);
        if (c.countStartsAfter > 0.0f) {
            EXPECT_FLOAT_EQ(Hud()->CurrentMoney(), before);
        } else {
            EXPECT_LT(Hud()->CurrentMoney(), before);
        }
        StepSeconds(2.0);
        EXPECT_FLOAT_EQ(Hud()->CurrentMoney(), after);
        EXPECT_EQ(TextOf(Hud(), UI_Hud::MoneyTextName), F2(after));
        // The copy is gone 1.5 s after it appeared.
        EXPECT_EQ(static_cast<int>(Hud()->gameObject()->transform()->ChildCount()), copiesBefore);
    }
}

TEST_F(HudTest, TwoQuickChangesEndAtTheLatestTotal) {
    DataManager::AddMoney(30.0f, "test", "");
    StepSeconds(0.3);
    DataManager::AddMoney(-5.0f, "test", "");
    StepSeconds(3.0);
    EXPECT_FLOAT_EQ(Hud()->CurrentMoney(), 45.0f);
    EXPECT_EQ(TextOf(Hud(), UI_Hud::MoneyTextName), "45.00");
}

TEST_F(HudTest, TheEnergyCountdownShowsBelowTheCapAndReadsHoursMinutesSeconds) {
    struct Case {
        long long seconds;
        const char* text;
    };
    for (const Case& c : {Case{299, "00:04:59"}, Case{0, "00:00:00"}, Case{3725, "01:02:05"}, Case{-3, "00:00:00"}})
        EXPECT_EQ(UI_Hud::EnergyCountdownText(c.seconds), c.text) << c.seconds;

    // At the cap (a new account's 100 is above it) there is no countdown.
    EXPECT_FALSE(Active(Hud(), UI_Hud::SanityCDTextName));
    // At 45 energy with a period that began 301 s ago, 299 s are left.
    GameTool::SetInt(DataManager::CurrentEnergyKey, 45);
    GameTool::SetString(DataManager::EnergyStartCDTimeKey,
                        UnixTimeText::Format(GameTool::GetCurrentUnixTimestamp() - 301));
    DataManager::TriggerEventToUI();
    Step();
    EXPECT_TRUE(Active(Hud(), UI_Hud::SanityCDTextName));
    EXPECT_EQ(TextOf(Hud(), UI_Hud::SanityTextName), "45");
    EXPECT_EQ(TextOf(Hud(), UI_Hud::SanityCDTextName), "00:04:59");
    // Once the period is over the countdown hands over to the regeneration, which adds a point.
    GameTool::SetString(DataManager::EnergyStartCDTimeKey,
                        UnixTimeText::Format(GameTool::GetCurrentUnixTimestamp() - 601));
    Step(2);
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 46);
    EXPECT_EQ(TextOf(Hud(), UI_Hud::SanityTextName), "46");
    EXPECT_TRUE(Active(Hud(), UI_Hud::SanityCDTextName));
}

TEST_F(HudTest, TheLevelAndExperienceFollowTheAccount) {
    DataManager::AddExp(3);
    EXPECT_FLOAT_EQ(Widget(Hud(), UI_Hud::ExpSliderName)->GetComponent<ui::Slider>()->value(), 3.0f / 7.0f);
    DataManager::AddExp(4);
    EXPECT_EQ(TextOf(Hud(), UI_Hud::LevelTextName), "Lv.2");
    EXPECT_TRUE(Shown(E_UiId::LevelUp));
}

TEST_F(HudTest, TheDayPromptsFollowTheDayAndHideInTheEarlyTutorial) {
    // A new game waits for the shop to open: the new-day prompt.
    GameObject* prompts = Hud()->DaysTipsRoot();
    ASSERT_NE(prompts, nullptr);
    EXPECT_TRUE(prompts->activeSelf());
    EXPECT_FALSE(Active(Hud(), "DayEnd"));
    EXPECT_TRUE(Active(Hud(), "DayStart"));
    // While the day runs no prompt shows.
    Clock().DayStart();
    Step();
    EXPECT_FALSE(prompts->activeSelf());
    // At 21:00 the end-of-day prompt slides in from the right.
    RunTheDayToItsEnd();
    EXPECT_TRUE(Active(Hud(), "DayEnd"));
    EXPECT_FALSE(Active(Hud(), "DayStart"));
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(prompts->GetComponent<ui::RectTransform>()->anchoredPosition().x, UI_Hud::DayMenuEndX);
    // The tutorial up to step 14 keeps them hidden; at step 15 the hand points at the button.
    int step = 14;
    UI_Hud::tutorialStep = [&step] { return step; };
    Step();
    EXPECT_FALSE(prompts->activeSelf());
    step = 15;
    StepSeconds(1.0);
    EXPECT_TRUE(prompts->activeSelf());
    // (The delivery widget has a hand of the same name: the one on the next-day button is meant.)
    EXPECT_TRUE(GameTool::FindTheChild(Widget(Hud(), UI_Hud::NextDayButtonName), UI_Hud::NextDayHandName)
                    ->gameObject()
                    ->activeSelf());
    // Taking a payment hides them too.
    UI_Hud::isPlayerSettling = [] { return true; };
    Step();
    EXPECT_FALSE(prompts->activeSelf());
}

TEST_F(HudTest, TheNextDayButtonIsRefusedBeforeNightAndWhileCustomersAreInside) {
    // Before the day has ended (here: the morning before opening) the day cannot be ended.
    const float morning = Clock().PassedGameTime();
    Hud()->OnBtnNextDay();
    EXPECT_FLOAT_EQ(Clock().PassedGameTime(), morning);
    EXPECT_FALSE(Shown(E_UiId::DailyCounter));
    EXPECT_EQ(TextsShownAsTips("It's not closing time yet."), 1);

    RunTheDayToItsEnd();
    int inside = 2;
    UI_Hud::inShopNpcCount = [&inside] { return inside; };
    ASSERT_TRUE(Press(Hud(), UI_Hud::NextDayButtonName));
    EXPECT_TRUE(Clock().IsNight());
    EXPECT_FALSE(Shown(E_UiId::DailyCounter));
    EXPECT_EQ(TextsShownAsTips("Customers are still in the shop. Wait until they leave."), 1);

    // With the shop empty the press ends the day: the next morning, the settlement, the reports.
    inside = 0;
    sdk->tracked.clear();
    ASSERT_TRUE(Press(Hud(), UI_Hud::NextDayButtonName));
    EXPECT_FALSE(Clock().IsNight());
    EXPECT_EQ(Clock().GameDay(), 1);
    EXPECT_FLOAT_EQ(Clock().PassedGameTime(), 825.0f);
    EXPECT_TRUE(Shown(E_UiId::DailyCounter));
    EXPECT_FALSE(Active(Hud(), "DayEnd"));
    EXPECT_EQ(TextOf(Hud(), UI_Hud::DayTextName), "Day 2");
    std::vector<int> endedDays;
    for (const auto& e : Tracked("Game"))
        if (Text(e.items, "game_action") == "end_day") endedDays.push_back(std::get<int>(*e.items.Find("game_day")));
    // The clock reports the new day, the display the day that ended.
    EXPECT_EQ(endedDays, (std::vector<int>{1, 0}));
}

TEST_F(HudTest, OpeningTheShopAfterTheDayHasEndedIsRefused) {
    int endings = 0;
    const int token = 0;
    EventDispatcher::AddListener(E_MessageType::OneDayChange, &token, [&endings](int type) {
        endings += type == 0 ? 1 : 0;
    });
    RunTheDayToItsEnd();
    ASSERT_EQ(endings, 1);
    EXPECT_FALSE(Clock().CanOpenShop());
    EXPECT_FALSE(Clock().DayStart());
    StepSeconds(1.0);
    EXPECT_TRUE(Clock().IsNight());
    EXPECT_FALSE(Clock().IsDaylight());
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(ShownTip(), "It's not time to open the shop yet.");
    EventDispatcher::RemoveListener<int>(E_MessageType::OneDayChange, &token);
}

TEST_F(HudTest, TheBoxRewardButtonHidesNinetySecondsThenStaysThirty) {
    GameObject* box = Widget(Hud(), UI_Hud::BoxRewardButtonName);
    EXPECT_FALSE(box->activeSelf());
    StepSeconds(87.5);  // about two seconds went by in the set-up
    EXPECT_FALSE(box->activeSelf());
    StepSeconds(1.0);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_TRUE(Hud()->IsShowBoxBtn());
    StepSeconds(29.0);
    EXPECT_TRUE(box->activeSelf());
    StepSeconds(1.0);
    EXPECT_FALSE(box->activeSelf());
    // A claimed reward starts a new hidden period at once.
    StepSeconds(90.5);
    EXPECT_TRUE(box->activeSelf());
    EventDispatcher::TriggerEvent(E_MessageType::BoxRewardGetSuccess);
    EXPECT_FALSE(box->activeSelf());
    StepSeconds(89.0);
    EXPECT_FALSE(box->activeSelf());
}

// A screen standing in for the shop computer, which is not in the game yet.
class StandInScreen : public BaseUI {};

TEST_F(HudTest, TheShopScreenHidesTheSecondAndThirdGroupsAndTheBoxButton) {
    GameObject* holder = GameObject::Create("StandIn");
    auto* shop = holder->AddComponent<StandInScreen>();
    shop->SetUiId(E_UiId::Shop);
    StepSeconds(90.5);
    ASSERT_TRUE(Active(Hud(), UI_Hud::BoxRewardButtonName));
    EventDispatcher::TriggerEvent<bool, BaseUI*>(E_MessageType::OnUIStateChange, true, shop);
    Step();
    EXPECT_TRUE(Hud()->OnShopUIShow());
    EXPECT_FALSE(Active(Hud(), UI_Hud::SecondLayoutRootName));
    EXPECT_FALSE(Active(Hud(), UI_Hud::ThirdLayoutRootName));
    EXPECT_FALSE(Widget(Hud(), UI_Hud::BoxRewardButtonName)->activeSelf());
    // Money and the clock stay in view.
    EXPECT_TRUE(Active(Hud(), UI_Hud::MoneyTextName));
    EventDispatcher::TriggerEvent<bool, BaseUI*>(E_MessageType::OnUIStateChange, false, shop);
    Step();
    EXPECT_TRUE(Active(Hud(), UI_Hud::SecondLayoutRootName));
    EXPECT_TRUE(Active(Hud(), UI_Hud::BoxRewardButtonName));
}

TEST_F(HudTest, RecordingAndSidebarButtonsStayHiddenWhereTheChannelOffersNeither) {
    EXPECT_FALSE(Widget(Hud(), UI_Hud::RecordButtonName)->activeSelf());
    EXPECT_FALSE(Widget(Hud(), UI_Hud::SidebarButtonName)->activeSelf());
    Hud()->OnBtnRecord();
    EXPECT_FALSE(Hud()->IsRecording());
    EXPECT_TRUE(Hud()->TipsQueue().empty());
}

TEST_F(HudTest, TheClockTextReadsHoursMinutesAndHalfOfTheDay) {
    struct Case {
        const char* hours;
        int minutes;
        const char* text;
    };
    for (const Case& c : {Case{"09,AM", 5, "09:05AM"}, Case{"12,AM", 30, "12:30AM"}, Case{"03,PM", 0, "03:00PM"}})
        EXPECT_EQ(UI_Hud::ClockText(c.hours, c.minutes), c.text);
    Clock().DayStart();
    StepSeconds(26.0);  // 26 game units: 09:00 + 62.4 clock minutes
    EXPECT_EQ(TextOf(Hud(), UI_Hud::TimeTextName), "10:02AM");
}

TEST_F(HudTest, TheClockReadsTheHourThatEndedTheDayAndTheOneThatBeginsTheNext) {
    // Quickly to 20:58, then at the normal pace: the frame that ends the day shows 09:00PM with its prompt,
    // not the minute of the clock's last poll.
    Clock().DayStart();
    Clock().SetTimeScale(60.0f);
    ASSERT_TRUE(
        StepUntil([] { return TimeMangaer::Instance()->GameSceonds() >= 20 * 3600 + 58 * 60; }, 30.0));
    Clock().SetTimeScale(1.0f);
    ASSERT_TRUE(StepUntil([] { return TimeMangaer::Instance()->IsNight(); }, 10.0));
    EXPECT_EQ(TextOf(Hud(), UI_Hud::TimeTextName), "09:00PM");
    // The ended day stands at 21:00.
    StepSeconds(2.0);
    EXPECT_EQ(TextOf(Hud(), UI_Hud::TimeTextName), "09:00PM");
    // Ending it shows 09:00AM at once.
    Hud()->OnBtnNextDay();
    ASSERT_TRUE(Shown(E_UiId::DailyCounter));
    EXPECT_EQ(TextOf(Hud(), UI_Hud::TimeTextName), "09:00AM");
}

}  // namespace
}  // namespace mm
