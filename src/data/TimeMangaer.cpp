/*
 * Runs the game clock and the shop day, and beside them the real-time matters: days played, online
 * time and the task reset at four in the morning. passedGameTime is the one source for the game
 * day and the time of day, which are computed from it on demand. Awake loads the saved state and
 * must come before Update, which needs nextDailyReset. DayStart opens the shop, Update advances
 * the clock and ends the day at DayEndSeconds, and NextDay jumps to the following morning. The two
 * flags oneDayStart and oneDayEnd carry the day's state between them and are saved with the clock.
 */
#include "data/TimeMangaer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "data/DataManager.h"
#include "data/GameDefine.h"
#include "data/TaskTriggerReporter.h"
#include "data/UnixTimeText.h"
#include "framework/AudioManager.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/UIManager.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "host/render/Light.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/TavroSdk.h"

namespace mm {
namespace {

constexpr const char* DefaultGameTimeState = "false,false";
constexpr const char* EndOfDayEffect = "日终总结（点击结束一天后）";
constexpr int SecondsPerHour = 3600;
constexpr int SecondsPerMinute = 60;
constexpr int MinutesPerHour = 60;
constexpr int HoursPerDay = 24;
constexpr int NoonSeconds = 46799;
constexpr int HalfDayHours = 12;
// A saved game time beyond this is taken for damage (the clock could not advance in single precision).
constexpr float MaxGameTime = 16777216.0f;
// A scheduled reset further ahead than this means the wall clock was set back.
constexpr int64_t MaxResetLead = int64_t{25} * SecondsPerHour;

WallClock& Clock() {
    return Engine::Get().clock();
}

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

// --- lifecycle ---

void TimeMangaer::Awake() {
    LoadFirstStart();
    LoadClock();
    citySun.clear();
    hasCitySun = true;
    ScheduleDailyReset();
}

void TimeMangaer::LoadFirstStart() {
    const int64_t now = GameTool::GetCurrentUnixTimestamp();
    // The first start ever (no saved entry time) is a new day; so is a start whose saved time cannot be read.
    // Otherwise only a start on another calendar day is: a restart within the same second as the previous
    // start is a restart on the same day, not a first one.
    bool newDay = true;
    if (GameTool::HasKey(LastEnterTimeKey)) {
        const std::string text = GameTool::GetString(LastEnterTimeKey, "");
        int64_t last = now;
        if (UnixTimeText::TryParse(text, last)) {
            const std::tm before = Clock().LocalTime(last);
            const std::tm today = Clock().LocalTime(now);
            // The day of the year alone is not enough: the same day number comes back every year.
            newDay = before.tm_year != today.tm_year || before.tm_yday != today.tm_yday;
        } else {
            GameTool::LogError("时间管理：无法解析上次进入游戏的时间 '" + Log::Quote(text) +
                               "'，按本次进入处理");
        }
    }
    // The default -1 stands for no day yet, so the first start raises it to 0 and playDays counts
    // from 0.
    playDays = GameTool::GetInt(PlayDaysKey, -1);
    if (playDays < -1) {
        GameTool::LogError("时间管理：游戏天数存档无效：" + std::to_string(playDays));
        playDays = -1;
    }
    enterTime = now;

    firstTimeEnterGameToday = newDay;
    DataManager::FirstTimeBuy = newDay;
    if (newDay) {
        GameTool::LogWarning("时间管理：这是今天第一次进入游戏");
        if (playDays < INT_MAX) ++playDays;
    }
    GameTool::SetInt(PlayDaysKey, playDays);
    GameTool::SetString(LastEnterTimeKey, UnixTimeText::Format(enterTime));
}

void TimeMangaer::LoadClock() {
    float saved = 0.0f;
    if (GameTool::HasKey(GameTimeKey)) {
        if (PrefStore::Get().KindOf(GameTimeKey) != PrefKind::Float) {
            GameTool::LogError("时间管理：游戏时间存档不是小数，从第一天开始");
        } else {
            saved = GameTool::GetFloat(GameTimeKey, 0.0f);
            if (!std::isfinite(saved) || saved > MaxGameTime) {
                GameTool::LogError("时间管理：游戏时间存档无效，从第一天开始");
                saved = 0.0f;
            }
        }
    }
    // A missing key, a negative time and other values below 1 all begin at the opening time of the
    // first day.
    passedGameTime = saved < 1.0f ? DayStartGameTime : saved;

    oneDayStart = false;
    oneDayEnd = false;
    const std::string state = GameTool::GetString(GameTimeStateKey, DefaultGameTimeState);
    const std::vector<std::string> parts = GameTool::SplitString(state, ',');
    bool start = false;
    bool end = false;
    // Both parts must parse before either flag is taken, so damaged text leaves the shop closed
    // and the day not ended.
    if (parts.size() == 2 && GameTool::TryParseBool(parts[0], start) &&
        GameTool::TryParseBool(parts[1], end)) {
        oneDayStart = start;
        oneDayEnd = end;
    } else {
        GameTool::LogError("时间管理：无法解析营业状态 '" + Log::Quote(state) + "'，等待开门");
    }
    isPause = false;
}

void TimeMangaer::Update() {
    const float dt = Engine::Get().deltaTime();

    const int64_t now = GameTool::GetCurrentUnixTimestamp();
    if (now >= nextDailyReset) {
        RunDailyReset();
    } else if (nextDailyReset - now > MaxResetLead) {
        // Only plans again, without resetting the tasks. A normal lead stays within 25 hours, the
        // length of a day on which the clocks go back; setting the clock back two days would leave
        // the old target about 48 hours or more ahead.
        ScheduleDailyReset();
    }

    onlineTimer += dt;
    if (onlineTimer >= OnlineCountSeconds) {
        // Subtracting instead of setting to 0 carries the surplus over, so frame lengths do not
        // make the count drift. At most one report is made per frame.
        onlineTimer -= OnlineCountSeconds;
        TaskTriggerReporter::Report(E_TaskTriggerId::Online, 1);
    }

    // Past the end of the day the branch that advances the clock is not reached, so the time
    // stands still until NextDay moves it.
    if (GameSceonds() > DayEndSeconds) {
        if (oneDayStart) {
            GameTool::LogWarning("TM:时间到了一天结束了; 当前时间：" + std::to_string(HoursBy24()));
            // Sent while oneDayStart is still true, so handlers that run now still see an open
            // shop. Clearing the flag afterwards keeps the event from being sent again next frame.
            EventDispatcher::TriggerEvent(E_MessageType::OneDayChange, 0);
            oneDayStart = false;
            oneDayEnd = true;
        }
    } else if (oneDayStart && !isPause && hasCitySun) {
        passedGameTime += dt * timeScale;
        const int seconds = GameSceonds();
        if (seconds >= DimStartSeconds && seconds <= DimEndSeconds) {
            // The light falls with the minutes of the hour: minute 0 gives f 1 and full light,
            // minute 45 gives 0.25, a quarter of the way up from NightLight to maxLight.
            const float f = std::min(1.0f, static_cast<float>(MinutesPerHour - Minutes()) / MinutesPerHour);
            SetLights(NightLight + (maxLight - NightLight) * f);
        }
    }

    // Searches again every frame until enough lights are held, so lights that appear after Awake
    // are still found.
    if (citySun.size() < ControlledLightCount) TakeOverCityLights();
    SaveClock();
}

// --- the day ---

bool TimeMangaer::DayStart() {
    if (oneDayStart) return true;
    if (!CanOpenShop()) {
        // After 21:00 a second opening would end the day again (OneDayChange 0) and count another opening.
        GameTool::LogWarning("时间管理：今天已经结束，不能再开店");
        try {
            // The text is passed as a std::string because events are checked for their argument
            // type; a mismatch is logged and the shop still stays closed.
            EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(NotOpeningTimeTip));
        } catch (const EventTypeMismatch& e) {
            GameTool::LogError(std::string_view(e.what()));
        }
        return false;
    }
    oneDayStart = true;
    oneDayEnd = false;
    SaveClock();
    return true;
}

void TimeMangaer::NextDay() {
    {
        // The new morning, the day's task count and the settlement's figures (taken and cleared when its
        // screen opens) are written in one flush: a kill at any moment keeps all of them or none.
        const GameTool::SaveBatch oneStep;
        // Goes to the opening time of the next day whatever the present time is: anywhere in day 2
        // it gives day 3. GameDay() is read here before passedGameTime changes.
        passedGameTime = static_cast<float>(GameDefine::OneDayTime + GameDay() * GameDefine::OneDayTime) +
                         DayStartGameTime;
        oneDayEnd = false;
        SaveClock();
        TaskTriggerReporter::Report(E_TaskTriggerId::GameDay, 1);
        if (UIManager* ui = UIManager::Instance()) ui->ShowUI(E_UiId::DailyCounter);
        GameTool::Save();
    }
    SetLights(maxLight);
    GameTool::ClearMemory();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFXAudio(EndOfDayEffect);
    namespace a = analytics;
    // passedGameTime has already moved, so GameDay() gives the day that now begins.
    TavroSdk::Instance().Track(a::event::Game, KVItems{{a::key::game_action, std::string(a::value::end_day)},
                                                       {a::key::game_day, GameDay()},
                                                       {a::key::life_day, playDays}});
    GameTool::Log("时间管理：下一天");
}

// --- clock values ---

int TimeMangaer::GameDay() const {
    // Whole days only, counted from 0: the first game day is day 0.
    return static_cast<int>(passedGameTime) / GameDefine::OneDayTime;
}

int TimeMangaer::GameSceonds() const {
    const float dayLength = static_cast<float>(GameDefine::OneDayTime);
    // The share of the game day gone by, scaled to clock seconds: half of OneDayTime gives half of
    // SecondsPerClockDay. The clamp turns a negative time into 0.
    const float fraction = std::clamp(std::fmod(passedGameTime, dayLength) / dayLength, 0.0f, 1.0f);
    return static_cast<int>(fraction * SecondsPerClockDay);
}

std::string TimeMangaer::Hours() const {
    // The hour and the half of the day are joined by a comma: hour 9 gives "09,AM" and hour 15
    // gives "03,PM".
    if (GameSceonds() > NoonSeconds) return TwoDigits(HoursBy24() - HalfDayHours) + ",PM";
    return TwoDigits(HoursBy24()) + ",AM";
}

float TimeMangaer::DeltaTime() const {
    return isPause ? 0.0f : Engine::Get().deltaTime();
}

float TimeMangaer::WorkTime() const {
    // Follows the open shop and timeScale but not isPause, whereas DeltaTime follows isPause
    // alone.
    return oneDayStart ? Engine::Get().deltaTime() * timeScale : 0.0f;
}

// --- helpers ---

int TimeMangaer::HoursToSecondsByGameDefineDayTime(int hours) {
    // Multiplies first, since dividing OneDayTime by 24 first would drop the remainder before it
    // is scaled.
    return hours * GameDefine::OneDayTime / HoursPerDay;
}

int64_t TimeMangaer::NextLocalFourAM(int64_t unixNow) {
    std::tm local = Clock().LocalTime(unixNow);
    local.tm_hour = DailyResetHour;
    local.tm_min = 0;
    local.tm_sec = 0;
    int64_t target = Clock().FromLocal(local);
    // At 03:00 the target is today; at exactly 04:00 it is already tomorrow, so a reset run on the
    // hour does not plan itself again at once.
    if (unixNow >= target) {
        // Moves the calendar day instead of adding 24 hours, because a day with a clock change has
        // 23 or 25. FromLocal has to carry a day such as 32 January into the next month.
        local.tm_mday += 1;
        target = Clock().FromLocal(local);
    }
    return target;
}

std::string TimeMangaer::GetTimeUntilLocalFourAM() {
    const int64_t now = GameTool::GetCurrentUnixTimestamp();
    const int64_t left = std::max<int64_t>(0, NextLocalFourAM(now) - now);
    // 7384 seconds left give "02:03:04".
    const int hours = static_cast<int>(left / SecondsPerHour);
    const int minutes = static_cast<int>(left % SecondsPerHour / SecondsPerMinute);
    const int seconds = static_cast<int>(left % SecondsPerMinute);
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

// --- daily reset ---

void TimeMangaer::ScheduleDailyReset() {
    nextDailyReset = NextLocalFourAM(GameTool::GetCurrentUnixTimestamp());
}

void TimeMangaer::RunDailyReset() {
    GameTool::LogWarning("时间管理：本地时间凌晨4点到了，重置每日任务");
    // Runs once however many days have passed. Without a task system the request stays pending in
    // TaskTriggerReporter.
    TaskTriggerReporter::ResetDailyTasks();
    ScheduleDailyReset();
}

// --- lights ---

std::vector<render::Light*> TimeMangaer::ControlledLights() const {
    std::vector<render::Light*> lights;
    for (const auto& light : citySun)
        if (render::Light* l = light.Get()) lights.push_back(l);
    return lights;
}

void TimeMangaer::TakeOverCityLights() {
    bool tookOver = false;
    for (const char* name : {CityLightName, CityLight01Name}) {
        GameObject* object = GameObject::Find(name);
        if (!object) continue;
        // The new name keeps the next search from finding this object again. It is set before the
        // light is checked, so an object without one is reported only once.
        object->SetName(object->name() + ControlledSuffix);
        render::Light* light = object->GetComponent<render::Light>();
        if (!light) {
            GameTool::LogError("时间管理：" + std::string(name) + "上没有灯光");
            continue;
        }
        // A light held already is not added twice, since Update compares the size of citySun with
        // the number of lights it wants.
        const bool known =
            std::any_of(citySun.begin(), citySun.end(), [&](const auto& h) { return h == light; });
        if (known) continue;
        citySun.emplace_back(light);
        tookOver = true;
    }
    // A newly taken light gets the value for the present time; during the dimming hours it starts
    // at full, and Update corrects it while the clock runs.
    if (tookOver) SetLights(GameSceonds() > DimEndSeconds ? NightLight : maxLight);
}

void TimeMangaer::SetLights(float intensity) {
    lightIntensity = intensity;
    for (const auto& light : citySun)
        if (render::Light* l = light.Get()) l->SetIntensity(intensity);
}

void TimeMangaer::SaveClock() const {
    GameTool::SetFloat(GameTimeKey, passedGameTime);
    // "True,False" and the like, written every frame: put together without building strings.
    static constexpr std::string_view States[] = {"False,False", "False,True", "True,False", "True,True"};
    // The open flag counts 2 and the ended flag 1, so an open day picks index 2, "True,False". The
    // order of States must match this.
    GameTool::SetString(GameTimeStateKey, States[(oneDayStart ? 2 : 0) + (oneDayEnd ? 1 : 0)]);
}

}  // namespace mm
