#pragma once
// The remote configuration and the error reporting. While the game loads, RemoteController asks the channel
// for a small JSON document of tuning values (three attempts of 0.2 s), keeps it in controlData for the rest
// of the run, reports the values to analytics as user properties and remembers inter_show_level under
// "SAVE_DAY_AD_CONTROL_DATA". From its creation on it forwards every error the program logs to analytics as
// a "Game_error" event. A manager on the singleton host (slot 12), fifth in the ordered loading.
//
// On the desktop the document is remote_config.json in the data folder. A missing file, a file the channel
// refuses (too large) or a document that is not what RemoteControlData::TryParse accepts keeps the
// defaults; the reason is logged once.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "host/Component.h"
#include "host/Routine.h"
#include "platform/ILoadDataOnLoadingScene.h"
#include "platform/KVItems.h"

namespace mm {

// The tuning values; member names are the JSON keys.
struct RemoteControlData {
    static constexpr const char* DefaultInterShowLevel = "0@0,1;1@0,1,2;3@0,1,2,3,4";
    // A longer inter_show_level is taken for damage.
    static constexpr std::size_t MaxInterShowLevelLength = 256;
    // The widest price slider a remote value may ask for.
    static constexpr int MaxEnergyUsageOnSetValue = 1000;

    int is_show_price = 0;                                   // reported only
    std::string inter_show_level = DefaultInterShowLevel;    // reported only; saved and restored
    int inter_show_cash_interval = 5;                        // reported only
    float inter_show_stop_timer = 60.0f;                     // reported only
    int maximum_energy_usage_on_set_value = 10;              // M of the price-setting screen's slider

    // Reads a JSON object into `out`: members that are absent keep their defaults, unknown members are
    // ignored. Refused (false, `out` untouched, `problem` says why): text that is not a JSON object, a known
    // member of the wrong type, a negative number, an M above MaxEnergyUsageOnSetValue, an inter_show_level
    // that is not "day@n,n;day@n..." or is longer than MaxInterShowLevelLength.
    static bool TryParse(std::string_view text, RemoteControlData& out, std::string& problem);
    // "day@n,n,...;day@n,..." with decimal numbers, at most MaxInterShowLevelLength characters.
    static bool IsInterShowLevel(std::string_view text);

    bool operator==(const RemoteControlData&) const = default;
};

class RemoteController final : public Component, public ILoadDataOnLoadingScene {
public:
    static constexpr const char* ManagerName = "RemoteController";
    static constexpr const char* SaveKey = "SAVE_DAY_AD_CONTROL_DATA";
    static constexpr float AttemptTimeOut = 0.2f;
    static constexpr int MaxAttempts = 3;
    // A reply shorter than this counts as a failed attempt.
    static constexpr std::size_t MinReplyLength = 2;
    // The reply is quoted in the log up to this many bytes.
    static constexpr std::size_t MaxLoggedReply = 512;
    // At most this many Game_error events per run, so that an error repeated every frame cannot flood the
    // channel; the rest are only logged.
    static constexpr int MaxErrorEvents = 200;

    // The values in force: the defaults from the start of loading on, the fetched ones once parsed.
    static inline RemoteControlData controlData;

    // --- lifecycle ---
    // Starts forwarding logged errors.
    void Awake() override;
    void OnDestroy() override;

    // --- loading ---
    // Waits a frame, runs the fetch to its end, marks the controller initialised.
    Routine LoadDataAsync() override;
    std::string GetScriptsName() const override { return ManagerName; }
    bool IsInit() const { return isInit; }

    // --- reports ---
    // The user properties sent for the values in force (with "first_" duplicates on a first start).
    static KVItems BuildReport(const RemoteControlData& data, bool success, bool firstTime);
    // Game_error events sent in this run.
    static int ErrorEventsSent() { return errorEventsSent; }
    // Back to a fresh start of the program (tests).
    static void ResetForTests();

private:
    Routine Fetch();
    static void ReportValues(bool firstTime, bool success);
    void OnLogLine(int level, std::string_view text);

    bool isInit = false;
    int logListener_ = 0;
    bool forwarding_ = false;
    static inline int errorEventsSent = 0;
};

}  // namespace mm
