/*
 * Gives a test a running engine, an empty data folder and helpers to drive and inspect the
 * managers. SetUp sets process-wide state such as the paths, the language and the log listener, so
 * TearDown has to run before another test can start. CreateHost comes before LoadAudio and Clock,
 * because both use managers that sit on the host. RecordTriggers and ListenToEvents are optional;
 * once called, they append to the vectors at the end of the class, which tests and the counting
 * helpers read.
 */
#pragma once
// An engine with the game's managers on a singleton host, a recording platform facade, the real string
// tables in English, a data folder of its own and a capture of the log.

#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataManager.h"
#include "data/TaskTriggerReporter.h"
#include "data/TimeMangaer.h"
#include "framework/AllAssets_SO.h"
#include "framework/AssetsManager.h"
#include "framework/AudioManager.h"
#include "framework/ComponentSingleton.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/InforData.h"
#include "framework/RoutineController.h"
#include "host/DataPaths.h"
#include "host/GameObject.h"
#include "host/Log.h"
#include "host/l10n/LocalizationSystem.h"
#include "platform/AppConfig.h"
#include "platform/TavroSdk.h"
#include "platform/TavroTestSdk.h"
#include "progression/TaskManager.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"

namespace mm::test {

namespace fs = std::filesystem;

// MINIMART_ASSET_DIR must be defined as a string when a test that includes this header is
// compiled.
inline fs::path RepositoryAssets() {
    return fs::path(MINIMART_ASSET_DIR);
}

class AccountFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        static int counter = 0;
        // The process id separates test programs running side by side and the counter separates
        // tests within one: the second test of process 4120 uses minimart-account-4120-2.
        dataDir = fs::temp_directory_path() /
                  ("minimart-account-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids are reused, so a folder of the same name may be left from an aborted run;
        // its saves must not leak into this test.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        DataPaths::SetDataFolder(dataDir.string());
        ResetGameState();
        l10n::LocalizationSystem::Get().Initialize((RepositoryAssets() / "Localization").string(), "en");
        sdk = &TavroTestSdk::Install();
        // The callback captures this, so it has to be removed by its id before the fixture goes
        // away. The text is a view and is copied to outlive the call.
        logId = Log::AddListener([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }

    void TearDown() override {
        // Removed first, so nothing logged during the rest of the teardown reaches the lines
        // vector.
        Log::RemoveListener(logId);
        ResetGameState();
        AppConfig::OverrideAsset(std::nullopt);
        TavroSdk::Shutdown();
        // The engine goes down while the data folder is still set, so a write at that point stays
        // inside dataDir, which is deleted last.
        EngineFixture::TearDown();
        DataPaths::SetAssetFolder("");
        DataPaths::SetDataFolder("");
        std::error_code ec;
        // With an error code the call does not throw, so a folder that cannot be deleted does not
        // fail the test.
        fs::remove_all(dataDir, ec);
    }

    // --- the singleton host, its managers in start-up order ---
    GameObject* CreateHost() {
        // The host is also kept in the member for DestroyHost. Call that before creating another
        // one, since a second call overwrites the pointer.
        host = GameObject::Create(SingletonHostName);
        host->AddComponent<RoutineController>();
        host->AddComponent<TimeMangaer>();
        host->AddComponent<AudioManager>();
        return host;
    }
    // Destroys the host at once, as a restart of the program would.
    void DestroyHost() {
        if (host) GameObject::DestroyImmediate(host);
        // Cleared so that a second DestroyHost does nothing.
        host = nullptr;
    }
    // Dereferences the instance unchecked, so CreateHost must have run.
    TimeMangaer& Clock() { return *TimeMangaer::Instance(); }

    // The asset catalogue of the repository, loaded as at start-up, and the audio clips indexed.
    // The catalogue survives a restart of the host.
    void LoadAudio() {
        // The assets manager lives on an object of its own, not on the host. A later call in the
        // same test finds it and skips the loading.
        AssetsManager* manager = AssetsManager::Instance();
        if (!manager) {
            manager = GameObject::Create("AssetsManager")->AddComponent<AssetsManager>();
            AllAssets_SO::Register();
            manager->LoadAllAssets();
            // Loading advances with the engine's frames; 600 is the upper limit and the loop
            // leaves as soon as the flag is set.
            for (int i = 0; i < 600 && !manager->IsAssetDownloadSuccess; ++i)
                Step();
        }
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_TRUE(manager->IsAssetDownloadSuccess);
        AudioManager* audio = AudioManager::Instance();
        audio->InitAudioManager();
        // The indexing runs as a routine on the audio manager, so frames must be stepped until it
        // ends, ten at most.
        RoutineHandle indexing = audio->StartRoutine(audio->LoadDataAsync());
        for (int i = 0; i < 10 && indexing.IsRunning(); ++i)
            Step();
        ASSERT_TRUE(audio->IsAllInit());
    }

    // --- wall clock ---
    // Unix time of a local date and time on the engine's clock.
    int64_t LocalUnix(int year, int month, int day, int hour, int minute, int second) {
        std::tm tm{};
        // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        return engine->clock().FromLocal(tm);
    }
    int64_t Now() const { return engine->clock().UnixSeconds(); }
    // Game time units of a clock time on day 0.
    static float GameTimeAt(int hour, int minute, int second) {
        // One unit is 144 seconds, so a full day of 86400 seconds is 600 units and 12:00:00 gives
        // 43200 / 144 = 300.
        return static_cast<float>(hour * 3600 + minute * 60 + second) / 144.0f;
    }

    // --- what was sent ---
    std::vector<TavroTestSdk::TrackedEvent> Tracked(std::string_view name) const {
        return sdk->TrackedNamed(name);
    }
    // A missing key or a value of another type records a failure and yields T{}, so the test
    // continues without a bad access. T must be exactly the stored type; no number is converted.
    template <class T>
    static T Value(const TavroTestSdk::TrackedEvent& e, std::string_view key) {
        const KVItems::Value* v = e.items.Find(key);
        EXPECT_NE(v, nullptr) << key;
        if (!v) return T{};
        EXPECT_TRUE(std::holds_alternative<T>(*v)) << key;
        return std::holds_alternative<T>(*v) ? std::get<T>(*v) : T{};
    }

    // Records every trigger the lower layers report (instead of a task system).
    void RecordTriggers() {
        // Assigning replaces the callback that was set before, so reports go to this vector only.
        TaskTriggerReporter::onTrigger = [this](E_TaskTriggerId id, int count) {
            triggers.push_back({id, count});
        };
    }
    // Adds up the counts, while TriggerReports counts the calls: reports of 3 and 2 for one id
    // give a total of 5 from 2 reports.
    int TriggerTotal(E_TaskTriggerId id) const {
        int total = 0;
        for (const auto& t : triggers)
            total += t.id == id ? t.count : 0;
        return total;
    }
    int TriggerReports(E_TaskTriggerId id) const {
        int n = 0;
        for (const auto& t : triggers)
            n += t.id == id ? 1 : 0;
        return n;
    }

    // Records OnPlayerDataChange, ShowTipsString and OneDayChange.
    void ListenToEvents() {
        EventDispatcher::AddListener(E_MessageType::OnPlayerDataChange, this,
                                     [this](InforData d) { dataChanges.push_back(d); });
        EventDispatcher::AddListener(E_MessageType::ShowTipsString, this,
                                     [this](std::string text) { tips.push_back(std::move(text)); });
        EventDispatcher::AddListener(E_MessageType::OneDayChange, this,
                                     [this](int v) { dayChanges.push_back(v); });
    }

    // --- log ---
    bool Logged(std::string_view part, LogLevel level) const {
        // Matches a substring at exactly the given level; an error does not satisfy a search for a
        // warning.
        for (const auto& l : lines)
            if (l.level == level && l.text.find(part) != std::string::npos) return true;
        return false;
    }
    // Counts from SetUp or from the last time a test cleared the lines.
    int ErrorCount() const {
        int n = 0;
        for (const auto& l : lines)
            n += l.level == LogLevel::Error ? 1 : 0;
        return n;
    }

    struct Trigger {
        E_TaskTriggerId id;
        int count;
    };
    struct Line {
        LogLevel level;
        std::string text;
    };

    fs::path dataDir;
    // Not owned here; use it only until TearDown shuts the SDK down.
    TavroTestSdk* sdk = nullptr;
    GameObject* host = nullptr;
    std::vector<Trigger> triggers;
    std::vector<InforData> dataChanges;
    std::vector<std::string> tips;
    std::vector<int> dayChanges;
    std::vector<Line> lines;
    int logId = 0;
};

}  // namespace mm::test
