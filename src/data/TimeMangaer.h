#pragma once
// The shop's day. The clock stands at 09:00 until the shop is opened, runs while it is open (600 game units
// per 24 clock hours, one unit per real second at time scale 1), closes the day at 21:00 and jumps to 09:00
// of the next day when the player ends the day. It also dims the city lights in the evening, counts the
// calendar days played, detects the first start of a calendar day, starts a new task day at 04:00 local
// time (on the engine's wall clock, so simulated runs cross it too) and counts online minutes for the
// tasks. A manager on the singleton host; it loads its state when it is attached.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/ComponentSingleton.h"
#include "framework/LayoutNames.h"
#include "host/Object.h"

namespace mm {

namespace render {
class Light;
}

class TimeMangaer final : public ComponentSingleton<TimeMangaer> {
public:
    // --- preference-store keys ---
    static constexpr const char* GameTimeKey = "GameTime";
    static constexpr const char* GameTimeStateKey = "GameTimeState";
    static constexpr const char* LastEnterTimeKey = "LAST_ENTER_TIME";
    static constexpr const char* PlayDaysKey = "PLAY_DAYS";

    // --- clock scale ---
    // 09:00 of day 0 in game units.
    static constexpr float DayStartGameTime = 225.0f;
    static constexpr int SecondsPerClockDay = 86400;
    // GameSceonds above this: 21:00 or later, the shop day is over.
    static constexpr int DayEndSeconds = 75599;
    // The evening hour 18:00 to 18:59 in which the lights fade.
    static constexpr int DimStartSeconds = 64800;
    static constexpr int DimEndSeconds = 68399;
    static constexpr float NightLight = 0.3f;
    static constexpr float OnlineCountSeconds = 59.0f;
    // Local hour at which a new task day starts.
    static constexpr int DailyResetHour = 4;
    // Names of the city lights in the shop scene, and what is appended once they are taken over.
    static constexpr const char* CityLightName = LayoutNames::CityLight;
    static constexpr const char* CityLight01Name = "City.Light.01";
    static constexpr const char* ControlledSuffix = "(Be Control";
    static constexpr std::size_t ControlledLightCount = 2;

    // --- lifecycle ---
    // Loads the clock and the first-entry flag and schedules the daily reset.
    void Awake() override;
    void Update() override;

    // --- the day ---
    // Starts the shop day (the door sign turned to open); nothing when it already runs.
    void DayStart();
    // Ends the day on the player's request: 09:00 of the next day, the settlement screen, the reports.
    void NextDay();

    // --- clock values ---
    // The game day index (the first day is 0).
    int GameDay() const;
    // Seconds of the clock day, 0 to 86,400.
    int GameSceonds() const;
    int HoursBy24() const { return GameSceonds() / 3600; }
    // Minutes within the hour.
    int Minutes() const { return GameSceonds() / 60 - HoursBy24() * 60; }
    // "09,AM" ... "12,AM" (12:00 to 12:59), "01,PM" ... for the heads-up display.
    std::string Hours() const;
    // 0 while the clock is held, otherwise the frame time.
    float DeltaTime() const;
    // Game time this frame adds to the day while it runs.
    float WorkTime() const;
    float PassedGameTime() const { return passedGameTime; }
    // The shop day runs.
    bool IsDaylight() const { return oneDayStart; }
    // The shop day has ended and waits for the player to end the day.
    bool IsNight() const { return oneDayEnd; }
    // Calendar days on which the game was started, minus one.
    int PlayDays() const { return playDays; }
    bool FirstTimeEnterGameToday() const { return firstTimeEnterGameToday; }
    bool IsPause() const { return isPause; }
    // Held while the shop computer screen is open; the online count goes on.
    void SetIsPause(bool value) { isPause = value; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float value) { timeScale = value; }
    float MaxLight() const { return maxLight; }
    int64_t EnterTime() const { return enterTime; }

    // --- helpers ---
    // hours × 600 / 24 in game units, whole division (9 h -> 225).
    static int HoursToSecondsByGameDefineDayTime(int hours);
    // "hh:mm:ss" until the next 04:00 local time.
    static std::string GetTimeUntilLocalFourAM();
    // Unix time of the next 04:00 local time after unixNow (today's when still ahead, else tomorrow's).
    static int64_t NextLocalFourAM(int64_t unixNow);

    // --- lights ---
    // The lights the clock controls (at most two once taken over).
    std::vector<render::Light*> ControlledLights() const;
    // The intensity last given to the controlled lights.
    float LightIntensity() const { return lightIntensity; }

    // --- daily reset ---
    // Unix time at which the next new task day starts.
    int64_t NextDailyResetTime() const { return nextDailyReset; }

private:
    void LoadFirstStart();
    void LoadClock();
    void ScheduleDailyReset();
    void RunDailyReset();
    void TakeOverCityLights();
    void SetLights(float intensity);
    void SaveClock() const;

    std::vector<Handle<render::Light>> citySun;
    bool hasCitySun = false;
    float passedGameTime = DayStartGameTime;
    int64_t enterTime = 0;
    bool isPause = false;
    bool oneDayStart = false;
    bool oneDayEnd = false;
    bool firstTimeEnterGameToday = false;
    int playDays = -1;
    float maxLight = 0.8f;
    float timeScale = 1.0f;
    float onlineTimer = 0.0f;
    float lightIntensity = 0.8f;
    int64_t nextDailyReset = 0;
};

}  // namespace mm
