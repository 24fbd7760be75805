/*
 * Tests the game clock that runs the shop's day: counting calendar days at start, restoring the
 * saved time and state, opening, closing and moving to the next day, the texts for the display,
 * the city lights and the daily reset at 04:00. Two clocks are involved and must be kept apart.
 * Game time is a float in which an hour takes 25 units and a day 600, while calendar days and the
 * reset follow the engine's wall clock with its time zone. Saved values are read when the host is
 * created, so tests write them first, and those that try several values destroy the host after
 * each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "account/AccountFixture.h"
#include "data/TimeMangaer.h"
#include "framework/UIManager.h"
#include "host/PrefStore.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/render/Light.h"

namespace mm {
namespace {

class TimeMangaerTest : public test::AccountFixture {
protected:
    // No host is created here, because each test first has to prepare the saved values or the wall
    // clock that the start will read.
    void SetUp() override {
        AccountFixture::SetUp();
        RecordTriggers();
        ListenToEvents();
    }

    // The shop scene's two city lights, at full daylight.
    void CreateCityLights() {
        for (const char* name : {"City.Light", "City.Light.01"}) {
            GameObject* object = GameObject::Create(name);
            lights.push_back(object->AddComponent<render::Light>());
        }
    }
    // Writes the two halves of the saved clock together. The state is a pair of words: the first
    // says the shop is open, the second that the day has ended.
    void SaveClock(float gameTime, const char* state) {
        GameTool::SetFloat(TimeMangaer::GameTimeKey, gameTime);
        GameTool::SetString(TimeMangaer::GameTimeStateKey, state);
    }

    std::vector<render::Light*> lights;
};

// --- first start of a calendar day ---

TEST_F(TimeMangaerTest, TheFirstStartEverWaitsAtNineOnDayZero) {
    CreateHost();
    EXPECT_EQ(GameTool::GetInt(TimeMangaer::PlayDaysKey), 0);
    EXPECT_EQ(GameTool::GetString(TimeMangaer::LastEnterTimeKey), std::to_string(Now()));
    EXPECT_TRUE(Clock().FirstTimeEnterGameToday());
    EXPECT_TRUE(DataManager::FirstTimeBuy);
    EXPECT_EQ(Clock().GameDay(), 0);
    EXPECT_EQ(Clock().HoursBy24(), 9);
    EXPECT_EQ(Clock().Minutes(), 0);
    EXPECT_FALSE(Clock().IsDaylight());
    EXPECT_FALSE(Clock().IsNight());

    StepSeconds(10);
    EXPECT_FLOAT_EQ(Clock().PassedGameTime(), 225.0f);
    EXPECT_FLOAT_EQ(GameTool::GetFloat(TimeMangaer::GameTimeKey), 225.0f);
    EXPECT_EQ(GameTool::GetString(TimeMangaer::GameTimeStateKey), "False,False");
}

// What counts is the local date and not the time passed: twenty minutes across midnight make a new
// day, while an hour within one date does not. The row a year later guards against comparing only
// the day and month.
TEST_F(TimeMangaerTest, ANewCalendarDayIsCountedOncePerLocalDate) {
    struct Case {
        const char* name;
        int64_t now;
        std::optional<int64_t> last;
        int expectedDays;
        bool newDay;
    };
    const int64_t noon = static_cast<int64_t>(test::FixedUnixTime);  // 2026-12-23 12:00
    const Case cases[] = {
        {"an hour later the same day", noon, noon - 3600, 4, false},
        {"the next day", noon, noon - 86400, 5, true},
        {"twenty minutes after midnight", LocalUnix(2026, 12, 24, 0, 10, 0),
         LocalUnix(2026, 12, 23, 23, 50, 0), 5, true},
        // A restart within the second of the previous start is a restart on the same day.
        {"the same second", noon, noon, 4, false},
        {"a year later on the same date", noon, noon - 365 * 86400, 5, true},
        {"the first start ever (no saved start time)", noon, std::nullopt, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->clock().SetNow(static_cast<double>(c.now));
        // The start writes the day count back, so it is set to 4 again for each row; otherwise the
        // expected 5 would depend on the rows before.
        GameTool::SetInt(TimeMangaer::PlayDaysKey, 4);
        if (c.last) {
            GameTool::SetString(TimeMangaer::LastEnterTimeKey, std::to_string(*c.last));
        } else {
            GameTool::DeleteKey(TimeMangaer::LastEnterTimeKey);
        }
        CreateHost();
        EXPECT_EQ(Clock().PlayDays(), c.expectedDays);
        EXPECT_EQ(Clock().FirstTimeEnterGameToday(), c.newDay);
        EXPECT_EQ(DataManager::FirstTimeBuy, c.newDay);
        EXPECT_EQ(GameTool::GetInt(TimeMangaer::PlayDaysKey), c.expectedDays);
        EXPECT_EQ(GameTool::GetString(TimeMangaer::LastEnterTimeKey), std::to_string(c.now));
        DestroyHost();
    }
}

// In UTC the two starts fall on different dates, so comparing UTC dates would count a day here.
TEST_F(TimeMangaerTest, ALocalDateFollowsTheTimeZone) {
    // 23:00 and 01:00 UTC are the same date eight hours east of Greenwich.
    engine->clock().SetUtcOffset(8 * 3600);
    engine->clock().SetNow(test::FixedUnixTime - 11 * 3600);  // 01:00 UTC = 09:00 local
    // This is 23:00 UTC on the day before, which is 07:00 local time on the same date as the start
    // at 09:00.
    GameTool::SetString(TimeMangaer::LastEnterTimeKey,
                        std::to_string(static_cast<int64_t>(test::FixedUnixTime) - 13 * 3600));
    GameTool::SetInt(TimeMangaer::PlayDaysKey, 2);
    CreateHost();
    EXPECT_FALSE(Clock().FirstTimeEnterGameToday());
    EXPECT_EQ(Clock().PlayDays(), 2);
}

// Only a plain whole number in decimal digits is accepted as a time; exponents, hexadecimal and
// values beyond 64 bits are refused. The start then counts as a new day, and the current time
// replaces the damaged text, so the next start can be compared normally.
TEST_F(TimeMangaerTest, ADamagedLastEntryCountsAsThisStart) {
    const char* values[] = {"abc", "", "1.5e9", "99999999999999999999", "12:00", "0x10"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        lines.clear();
        GameTool::SetInt(TimeMangaer::PlayDaysKey, 3);
        GameTool::SetString(TimeMangaer::LastEnterTimeKey, value);
        CreateHost();
        EXPECT_TRUE(Clock().FirstTimeEnterGameToday());
        EXPECT_EQ(Clock().PlayDays(), 4);
        EXPECT_TRUE(Logged("时间管理：无法解析上次进入游戏的时间", LogLevel::Error));
        EXPECT_EQ(GameTool::GetString(TimeMangaer::LastEnterTimeKey), std::to_string(Now()));
        DestroyHost();
    }
}

// --- the saved clock ---

TEST_F(TimeMangaerTest, ADamagedDayStateWaitsForTheShopToOpen) {
    struct Case {
        const char* text;
        bool start, end, error;
    };
    // Exactly two words are needed. Upper and lower case and spaces around them do not matter.
    // Anything else sets both flags to false, so half of a damaged pair is never used: "True"
    // alone does not open the shop.
    const Case cases[] = {
        {"True,False", true, false, false},      {"true,FALSE", true, false, false},
        {"False,True", false, true, false},      {" true , false ", true, false, false},
        {"garbage", false, false, true},         {"True", false, false, true},
        {"True,False,True", false, false, true}, {"", false, false, true},
        {"yes,no", false, false, true},          {",", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        lines.clear();
        SaveClock(300.0f, c.text);
        CreateHost();
        EXPECT_EQ(Clock().IsDaylight(), c.start);
        EXPECT_EQ(Clock().IsNight(), c.end);
        EXPECT_EQ(Logged("时间管理：无法解析营业状态", LogLevel::Error), c.error);
        DestroyHost();
    }
}

TEST_F(TimeMangaerTest, ADamagedGameTimeStartsAtNineOnDayZero) {
    struct Case {
        const char* name;
        std::function<void()> store;
        float expected;
        bool error;
    };
    // 825 is 600 + 225, nine o'clock on day one, and is taken as it is. Values below one quietly
    // become 225. A value of the wrong kind or size also becomes 225 but is logged as an error,
    // even if it reads 825 as text or as an int.
    const Case cases[] = {
        {"absent", [] {}, 225.0f, false},
        {"below one", [] { GameTool::SetFloat("GameTime", 0.5f); }, 225.0f, false},
        {"negative", [] { GameTool::SetFloat("GameTime", -40.0f); }, 225.0f, false},
        {"day one", [] { GameTool::SetFloat("GameTime", 825.0f); }, 825.0f, false},
        {"text", [] { GameTool::SetString("GameTime", "825"); }, 225.0f, true},
        {"an int", [] { GameTool::SetInt("GameTime", 825); }, 225.0f, true},
        {"infinite", [] { GameTool::SetFloat("GameTime", INFINITY); }, 225.0f, true},
        {"beyond the clock", [] { GameTool::SetFloat("GameTime", 1e30f); }, 225.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        GameTool::DeleteKey(TimeMangaer::GameTimeKey);
        c.store();
        CreateHost();
        EXPECT_EQ(Clock().PassedGameTime(), c.expected);
        EXPECT_EQ(Logged("时间管理：游戏时间存档", LogLevel::Error), c.error);
        DestroyHost();
    }
}

// Time and state must both survive: with the time alone the shop would be closed after a restart
// and the clock would stand still. The exact value is not known beforehand, so it is only checked
// to have moved by about 30 from 225.
TEST_F(TimeMangaerTest, ARestartResumesInTheSameStateAtTheSameTime) {
    CreateHost();
    Clock().DayStart();
    StepSeconds(30);
    const float before = Clock().PassedGameTime();
    EXPECT_GT(before, 254.0f);
    DestroyHost();
    CreateHost();
    EXPECT_FLOAT_EQ(Clock().PassedGameTime(), before);
    EXPECT_TRUE(Clock().IsDaylight());
}

// --- the day cycle ---

TEST_F(TimeMangaerTest, AnOpenShopReachesTheEndOfTheDayAfterThreeHundredSecondsOnce) {
    CreateHost();
    Clock().DayStart();
    Clock().DayStart();  // a second opening changes nothing
    EXPECT_TRUE(Clock().IsDaylight());

    StepSeconds(299.5);
    EXPECT_TRUE(dayChanges.empty());
    EXPECT_EQ(Clock().HoursBy24(), 20);
    StepSeconds(1.0);
    EXPECT_EQ(dayChanges, std::vector<int>{0});
    EXPECT_FALSE(Clock().IsDaylight());
    EXPECT_TRUE(Clock().IsNight());
    EXPECT_EQ(Clock().HoursBy24(), 21);
    EXPECT_EQ(GameTool::GetString(TimeMangaer::GameTimeStateKey), "False,True");

    const float closed = Clock().PassedGameTime();
    // Further frames must neither announce the end of the day again nor move the time, as the
    // clock waits for the move to the next day.
    StepSeconds(60);
    EXPECT_EQ(dayChanges.size(), 1u);
    EXPECT_EQ(Clock().PassedGameTime(), closed);
}

TEST_F(TimeMangaerTest, TheTimeScaleSpeedsUpTheDay) {
    CreateHost();
    Clock().SetTimeScale(2.0f);
    Clock().DayStart();
    // At double speed the 300 units from nine to twenty-one take 150 seconds; the extra half
    // second makes sure the end is passed.
    StepSeconds(150.5);
    EXPECT_EQ(dayChanges, std::vector<int>{0});
}

TEST_F(TimeMangaerTest, NextDayMovesToNineOnTheNextDayAndOpensTheSettlement) {
    SaveClock(526.0f, "False,True");  // day 0, 21:02
    CreateHost();
    // The sound of the settlement is checked below, so the clips have to be loaded before the day
    // is moved on.
    LoadAudio();
    // A screen manager without the settlement screen: asking for it leaves its missing-screen error.
    host->AddComponent<UIManager>();
    sdk->tracked.clear();

    Clock().NextDay();

    // The new time is set to 600 + 225 = 825 and does not carry over the minutes past closing.
    EXPECT_FLOAT_EQ(Clock().PassedGameTime(), 825.0f);
    EXPECT_EQ(Clock().GameDay(), 1);
    EXPECT_EQ(Clock().Hours(), "09,AM");
    EXPECT_FALSE(Clock().IsNight());
    EXPECT_FALSE(Clock().IsDaylight());
    // The logged name shows that the settlement screen was asked for, even though it cannot open
    // here.
    EXPECT_TRUE(Logged("DailyCounter", LogLevel::Error));
    EXPECT_EQ(TriggerTotal(E_TaskTriggerId::GameDay), 1);
    const auto game = Tracked("Game");
    ASSERT_EQ(game.size(), 1u);
    EXPECT_EQ(Value<std::string>(game[0], "game_action"), "end_day");
    EXPECT_EQ(Value<int>(game[0], "game_day"), 1);
    EXPECT_EQ(Value<int>(game[0], "life_day"), 0);
    AudioSource* effect = AudioManager::Instance()->EffectSource();
    ASSERT_NE(effect->clip(), nullptr);
    EXPECT_EQ(effect->clip()->name(), "日终总结（点击结束一天后）");
    EXPECT_TRUE(effect->isPlaying());

    // The clock stands until the shop opens again.
    StepSeconds(5);
    EXPECT_FLOAT_EQ(Clock().PassedGameTime(), 825.0f);
    Clock().DayStart();
    StepSeconds(5);
    EXPECT_GT(Clock().PassedGameTime(), 829.0f);
}

// Holding stops the game time only. The Online trigger counts real time, so it reports during the
// hold and goes on after it. Once released, the clock continues from 225 without making up the
// held minute: 225 + 59 = 284.
TEST_F(TimeMangaerTest, AHeldClockStandsWhileTheOnlineCountGoesOn) {
    CreateHost();
    Clock().DayStart();
    Clock().SetIsPause(true);
    StepSeconds(60);
    EXPECT_FLOAT_EQ(Clock().PassedGameTime(), 225.0f);
    EXPECT_EQ(Clock().DeltaTime(), 0.0f);
    EXPECT_EQ(TriggerReports(E_TaskTriggerId::Online), 1);
    Clock().SetIsPause(false);
    StepSeconds(59);
    EXPECT_EQ(TriggerReports(E_TaskTriggerId::Online), 2);
    EXPECT_NEAR(Clock().PassedGameTime(), 284.0f, 0.1f);
}

// --- clock texts ---

TEST_F(TimeMangaerTest, TheHourTextCountsTwelveHoursWithNoonAsAM) {
    struct Case {
        int hour, minute, second;
        const char* text;
        int minutes;
    };
    // The suffix changes at 13 and not at 12, so noon reads "12,AM" and half past midnight
    // "00,AM". The times lie 30 seconds into the minute, because a game minute is less than half a
    // unit and float rounding at its edge could show the minute before.
    const Case cases[] = {
        {9, 0, 30, "09,AM", 0},   {12, 30, 30, "12,AM", 30}, {12, 59, 30, "12,AM", 59},
        {13, 0, 30, "01,PM", 0},  {15, 0, 30, "03,PM", 0},   {20, 45, 30, "08,PM", 45},
        {0, 30, 30, "00,AM", 30}, {11, 59, 30, "11,AM", 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SaveClock(test::AccountFixture::GameTimeAt(c.hour, c.minute, c.second), "False,False");
        CreateHost();
        EXPECT_EQ(Clock().Hours(), c.text);
        EXPECT_EQ(Clock().HoursBy24(), c.hour);
        EXPECT_EQ(Clock().Minutes(), c.minutes);
        DestroyHost();
    }
}

// The conversion is 25 units an hour, counted from midnight: 9 gives 225, 21 gives 525.
TEST_F(TimeMangaerTest, HoursConvertToGameTimeAndTheTimeToFourIsCountedDown) {
    EXPECT_EQ(TimeMangaer::HoursToSecondsByGameDefineDayTime(9), 225);
    EXPECT_EQ(TimeMangaer::HoursToSecondsByGameDefineDayTime(21), 525);
    EXPECT_EQ(TimeMangaer::HoursToSecondsByGameDefineDayTime(1), 25);

    struct Case {
        int64_t now;
        const char* left;
    };
    // At exactly 04:00 the text says a full day and not zero, since the countdown already aims at
    // the next morning. At 00:00:01 the target is still the same date, at noon it is the next.
    const Case cases[] = {
        {static_cast<int64_t>(test::FixedUnixTime), "16:00:00"},
        {LocalUnix(2026, 12, 24, 3, 59, 30), "00:00:30"},
        {LocalUnix(2026, 12, 24, 4, 0, 0), "24:00:00"},
        {LocalUnix(2026, 12, 24, 0, 0, 1), "03:59:59"},
    };
    for (const Case& c : cases) {
        engine->clock().SetNow(static_cast<double>(c.now));
        EXPECT_EQ(TimeMangaer::GetTimeUntilLocalFourAM(), c.left) << c.now;
    }
    // Eight hours east of Greenwich noon UTC is 20:00.
    engine->clock().SetUtcOffset(8 * 3600);
    engine->clock().SetNow(test::FixedUnixTime);
    EXPECT_EQ(TimeMangaer::GetTimeUntilLocalFourAM(), "08:00:00");
}

// --- the city lights ---

TEST_F(TimeMangaerTest, TheCityLightsFadeDuringTheHourAfterSix) {
    CreateCityLights();
    SaveClock(test::AccountFixture::GameTimeAt(18, 30, 0), "True,False");
    CreateHost();
    Step(2);

    ASSERT_EQ(Clock().ControlledLights().size(), 2u);
    // Lights that were taken over get this suffix on their object's name, so code that looks them
    // up by the old name no longer finds them.
    EXPECT_EQ(lights[0]->gameObject()->name(), "City.Light(Be Control");
    EXPECT_EQ(lights[1]->gameObject()->name(), "City.Light.01(Be Control");
    for (render::Light* light : lights)
        EXPECT_NEAR(light->intensity(), 0.55f, 1e-5f);
    EXPECT_NEAR(Clock().LightIntensity(), 0.55f, 1e-5f);

    // From 19:00 they stay at the value reached in the last minute of the hour.
    StepSeconds(15);  // 19:06
    EXPECT_EQ(Clock().HoursBy24(), 19);
    // The last step is at 18:59, 0.8 - 0.5 * 59 / 60, which is 0.5 / 60 above the dim value;
    // nothing lowers it further after 19:00.
    const float reached = 0.3f + 0.5f / 60.0f;
    for (render::Light* light : lights)
        EXPECT_NEAR(light->intensity(), reached, 1e-5f);
}

// Unlike lights that faded along, lights first found after 19:00 are set to exactly 0.3. The clock
// stands in this state, so the value comes from taking them over and not from a fade.
TEST_F(TimeMangaerTest, LightsTakenOverAfterSevenAreDimAndANewDayBringsDaylight) {
    SaveClock(test::AccountFixture::GameTimeAt(19, 30, 0), "False,False");
    CreateHost();
    Step(3);
    EXPECT_TRUE(Clock().ControlledLights().empty());  // searched every frame until they exist
    CreateCityLights();
    Step();
    ASSERT_EQ(Clock().ControlledLights().size(), 2u);
    for (render::Light* light : lights)
        EXPECT_FLOAT_EQ(light->intensity(), 0.3f);
    Clock().NextDay();
    for (render::Light* light : lights)
        EXPECT_FLOAT_EQ(light->intensity(), 0.8f);
}

TEST_F(TimeMangaerTest, LightsTakenOverDuringTheDayAreAtFullDaylight) {
    CreateCityLights();
    // A different starting value proves that taking a light over sets its brightness instead of
    // trusting what the scene gave it.
    lights[0]->SetIntensity(0.1f);
    SaveClock(test::AccountFixture::GameTimeAt(10, 0, 0), "True,False");
    CreateHost();
    Step();
    for (render::Light* light : lights)
        EXPECT_FLOAT_EQ(light->intensity(), 0.8f);
}

// --- the daily reset at 04:00 ---

TEST_F(TimeMangaerTest, TheDailyResetRunsAtFourLocalTimeAndIsScheduledAgain) {
    // The wall clock starts 30 seconds before four and moves on with the frames, so stepping alone
    // reaches the reset.
    engine->clock().UseSimulated(static_cast<double>(LocalUnix(2026, 12, 24, 3, 59, 30)));
    GameTool::needDebugLogShow = true;
    int resets = 0;
    TaskTriggerReporter::onResetDailyTasks = [&] { ++resets; };
    CreateHost();
    EXPECT_EQ(Clock().NextDailyResetTime(), LocalUnix(2026, 12, 24, 4, 0, 0));

    StepSeconds(29);
    EXPECT_EQ(resets, 0);
    // 31 seconds after the start it is 04:00:01. The reset has run once, and the schedule already
    // points to the next morning, which keeps later frames from running it again.
    StepSeconds(2);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(Logged("时间管理：本地时间凌晨4点到了，重置每日任务", LogLevel::Warning));
    EXPECT_EQ(Clock().NextDailyResetTime(), LocalUnix(2026, 12, 25, 4, 0, 0));

    // A simulated day later (the game left in the background) it runs once more.
    engine->clock().Advance(86400);
    Step();
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(Clock().NextDailyResetTime(), LocalUnix(2026, 12, 26, 4, 0, 0));
}

// If the schedule kept the old target, a clock set back by three days would get no reset until the
// 24th. It is worked out anew from the earlier date, giving 04:00 on the 21st.
TEST_F(TimeMangaerTest, AWallClockSetBackIsFollowedByTheSchedule) {
    CreateHost();
    EXPECT_EQ(Clock().NextDailyResetTime(), LocalUnix(2026, 12, 24, 4, 0, 0));
    engine->clock().SetNow(static_cast<double>(LocalUnix(2026, 12, 20, 12, 0, 0)));
    Step();
    EXPECT_EQ(Clock().NextDailyResetTime(), LocalUnix(2026, 12, 21, 4, 0, 0));
}

}  // namespace
}  // namespace mm
