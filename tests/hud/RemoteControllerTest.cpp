// The remote configuration: what a reply may hold, the fetch with its three attempts and the saved
// inter_show_level, the report of the values, the desktop's remote_config.json, and errors forwarded as
// Game_error events.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include "host/DataPaths.h"
#include "host/GameObject.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "platform/AppConfig.h"
#include "platform/DesktopSdk.h"
#include "platform/RemoteController.h"
#include "platform/TavroSdk.h"
#include "platform/TavroTestSdk.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

namespace fs = std::filesystem;

// Runs TryParse over accepted and refused texts. Refused text must leave the caller's record
// untouched and name a problem. Accepted text must give exactly the expected record, with unnamed
// members at their defaults.
TEST(RemoteControlData, ARecordTakesKnownMembersAndRefusesWhatIsNotOne) {
    struct Case {
        const char* text;
        bool accepted;
        RemoteControlData expected;
    };
    RemoteControlData full;
    full.is_show_price = 1;
    full.inter_show_level = "0@1;2@3,4";
    full.inter_show_cash_interval = 7;
    full.inter_show_stop_timer = 12.5f;
    full.maximum_energy_usage_on_set_value = 0;
    RemoteControlData partial;
    partial.maximum_energy_usage_on_set_value = 25;
    // The first text also carries an unknown member, which is skipped and not refused. The refused
    // texts cover input that is no JSON object, a member of the wrong type, a number out of range
    // or with a fraction where a whole one is needed, and a badly formed level list.
    const Case cases[] = {
        {R"({"is_show_price":1,"inter_show_level":"0@1;2@3,4","inter_show_cash_interval":7,)"
         R"("inter_show_stop_timer":12.5,"maximum_energy_usage_on_set_value":0,"unknown":[1]})",
         true, full},
        {R"({"maximum_energy_usage_on_set_value":25})", true, partial},
        {"{}", true, RemoteControlData{}},
        {"", false, {}},
        {"not json", false, {}},
        {"[1,2]", false, {}},
        {R"("text")", false, {}},
        {R"({"is_show_price":"1"})", false, {}},
        {R"({"maximum_energy_usage_on_set_value":-1})", false, {}},
        {R"({"maximum_energy_usage_on_set_value":100000})", false, {}},
        {R"({"maximum_energy_usage_on_set_value":2.5})", false, {}},
        {R"({"inter_show_stop_timer":-3})", false, {}},
        {R"({"inter_show_level":"0@0,1;;"})", false, {}},
        {R"({"inter_show_level":"x@1"})", false, {}},
        {R"({"inter_show_level":5})", false, {}},
    };
    for (const Case& c : cases) {
        RemoteControlData out;
        out.is_show_price = 99;  // refused text leaves this alone
        std::string problem;
        const bool ok = RemoteControlData::TryParse(c.text, out, problem);
        EXPECT_EQ(ok, c.accepted) << c.text;
        if (c.accepted) {
            // The 99 set before the parse must be gone here: "{}" expects a plain default record,
            // so an accepted text starts from the defaults and not from what the caller's record
            // held.
            EXPECT_EQ(out, c.expected) << c.text;
        } else {
            EXPECT_EQ(out.is_show_price, 99) << c.text;
            EXPECT_FALSE(problem.empty()) << c.text;
        }
    }
    // The built-in default has to pass the same check as a reply. The second text has the form
    // number@number, so it is the length of its 300-digit number that gets it refused.
    EXPECT_TRUE(RemoteControlData::IsInterShowLevel(RemoteControlData::DefaultInterShowLevel));
    EXPECT_FALSE(RemoteControlData::IsInterShowLevel(std::string(300, '1') + "@1"));
}

// Gives each test its own data folder, the test SDK in place of the desktop one, and a copy of the
// log lines written meanwhile. The controller's values are static, so they are reset on the way in
// and again on the way out.
class RemoteControllerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for tests within one process. A folder left behind by an earlier process with the
        // same id is cleared next.
        dataDir = fs::temp_directory_path() /
                  ("minimart-remote-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        DataPaths::SetDataFolder(dataDir.string());
        RemoteController::ResetForTests();
        sdk = &TavroTestSdk::Install();
        logId = Log::AddListener([this](LogLevel level, std::string_view text) {
            // The text arrives as a view, so it is copied into a string that can outlive the call.
            lines.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        // The listener captures this fixture and writes into its lines, so it goes first, before
        // the rest of the teardown can log anything.
        Log::RemoveListener(logId);
        EngineFixture::TearDown();
        RemoteController::ResetForTests();
        AppConfig::OverrideAsset(std::nullopt);
        TavroSdk::Shutdown();
        DataPaths::SetDataFolder("");
        // With an error code, a folder that cannot be deleted does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    // Creates the manager and runs its loading to the end. The desktop reads its file on another thread
    // while the time-out counts frames: paced frames give the read the real time a played frame has.
    RemoteController* Load(bool pacedFrames = false) {
        GameObject* host = GameObject::Create("ComponentSingletonObj");
        auto* controller = host->AddComponent<RemoteController>();
        controller->StartRoutine(controller->LoadDataAsync());
        // The frame limit turns a load that never finishes into a failed expectation instead of a
        // hang. Paced, the 600 frames last at least 2.4 seconds of real time.
        for (int i = 0; i < 600 && !controller->IsInit(); ++i) {
            if (pacedFrames) std::this_thread::sleep_for(std::chrono::milliseconds(4));
            Step();
        }
        EXPECT_TRUE(controller->IsInit());
        return controller;
    }
    // Counts warnings by how they begin, because the lines go on with an attempt number or the
    // reply's content. Lines of other levels with the same beginning do not count.
    int Warnings(std::string_view prefix) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.first == LogLevel::Warning && l.second.starts_with(prefix) ? 1 : 0;
        return n;
    }
    static const KVItems::Value* Reported(const KVItems& items, std::string_view key) { return items.Find(key); }

    fs::path dataDir;
    TavroTestSdk* sdk = nullptr;
    std::vector<std::pair<LogLevel, std::string>> lines;
    int logId = 0;
};

// Nothing is saved yet and an empty reply counts as a failed attempt, so all attempts are used up.
// The -1 values appear in the report only; controlData itself keeps the defaults.
TEST_F(RemoteControllerTest, AFirstStartWithoutAReplyTriesThreeTimesAndReportsMinusOnes) {
    sdk->remoteConfig = "";
    Load();
    EXPECT_EQ(sdk->CallCount("RequestRemoteConfig"), RemoteController::MaxAttempts);
    EXPECT_EQ(RemoteController::controlData, RemoteControlData{});
    // One line says why the defaults stay.
    EXPECT_EQ(Warnings("云控：第【"), 1);
    ASSERT_EQ(sdk->userProperties.size(), 1u);
    const KVItems& report = sdk->userProperties[0];
    // A first start reports 8 entries where a later one reports 4; the additional ones have the
    // "first_" prefix.
    EXPECT_EQ(report.Count(), 8u);
    EXPECT_EQ(std::get<int>(*Reported(report, "is_show_price")), -1);
    EXPECT_EQ(std::get<std::string>(*Reported(report, "inter_show_level")), "-1");
    // A failed value is the int -1 even for the stop timer, which is a float when reported as a
    // success. std::get throws if the variant holds another type, so the type is checked along
    // with the number.
    EXPECT_EQ(std::get<int>(*Reported(report, "first_inter_show_stop_timer")), -1);
    // The default list is saved even though no reply came, so the next start finds a saved list.
    EXPECT_EQ(PrefStore::Get().GetString(RemoteController::SaveKey), RemoteControlData::DefaultInterShowLevel);
}

TEST_F(RemoteControllerTest, ASecondStartWithoutAReplyRestoresTheSavedLevelsAndReportsThemAsASuccess) {
    // A saved list is what marks this as a later start, so it has to be in place before Load.
    PrefStore::Get().SetString(RemoteController::SaveKey, "1@2,3");
    sdk->remoteConfig = "";
    Load();
    EXPECT_EQ(RemoteController::controlData.inter_show_level, "1@2,3");
    ASSERT_EQ(sdk->userProperties.size(), 1u);
    const KVItems& report = sdk->userProperties[0];
    EXPECT_EQ(report.Count(), 4u);  // no "first_" entries
    // Only the level list comes from the save. The interval of 5 and the timer of 60 are the
    // defaults, reported as real values and not as -1.
    EXPECT_EQ(std::get<int>(*Reported(report, "inter_show_cash_interval")), 5);
    EXPECT_EQ(std::get<std::string>(*Reported(report, "inter_show_level")), "1@2,3");
    EXPECT_FLOAT_EQ(std::get<float>(*Reported(report, "inter_show_stop_timer")), 60.0f);
}

TEST_F(RemoteControllerTest, AReplyReplacesTheValuesOnTheFirstAttempt) {
    sdk->remoteConfig = R"({"maximum_energy_usage_on_set_value":0,"inter_show_level":"2@1"})";
    Load();
    EXPECT_EQ(sdk->CallCount("RequestRemoteConfig"), 1);
    // Zero is a value like any other and replaces the default of 10. The stop timer is not in the
    // reply and stays at 60.
    EXPECT_EQ(RemoteController::controlData.maximum_energy_usage_on_set_value, 0);
    EXPECT_EQ(RemoteController::controlData.inter_show_stop_timer, 60.0f);
    EXPECT_EQ(PrefStore::Get().GetString(RemoteController::SaveKey), "2@1");
    EXPECT_EQ(Warnings("云控：获取云控配置内容：【"), 1);
}

TEST_F(RemoteControllerTest, AMalformedReplyKeepsTheDefaultsWithOneLine) {
    // The text has a string where a number belongs and lacks its closing brace. One request is
    // expected, not three: attempts are repeated when no reply comes, not when a reply cannot be
    // parsed.
    sdk->remoteConfig = R"({"maximum_energy_usage_on_set_value":"lots")";
    Load();
    EXPECT_EQ(sdk->CallCount("RequestRemoteConfig"), 1);
    EXPECT_EQ(RemoteController::controlData, RemoteControlData{});
    EXPECT_EQ(Warnings("云控：配置内容无法解析"), 1);
    EXPECT_EQ(Warnings("云控：获取云控配置内容"), 0);
}

TEST_F(RemoteControllerTest, HeldRepliesTimeOutAfterAFifthOfASecondEach) {
    sdk->holdRemoteConfig = true;
    GameObject* host = GameObject::Create("ComponentSingletonObj");
    auto* controller = host->AddComponent<RemoteController>();
    controller->StartRoutine(controller->LoadDataAsync());
    // Three attempts of 0.2 seconds end at about 0.6. At 0.5 the third is still waiting, and at
    // 0.8 loading has finished without a reply. The routine is started by hand because Load would
    // step to the end.
    StepSeconds(0.5);
    EXPECT_FALSE(controller->IsInit());
    StepSeconds(0.3);
    EXPECT_TRUE(controller->IsInit());
    EXPECT_EQ(sdk->CallCount("RequestRemoteConfig"), 3);
    // A reply after the time-out changes nothing.
    sdk->ReplyRemoteConfig(R"({"is_show_price":1})");
    EXPECT_EQ(RemoteController::controlData.is_show_price, 0);
}

TEST_F(RemoteControllerTest, OnTheDesktopTheValuesComeFromRemoteConfigJsonInTheDataFolder) {
    // The fixture installed the test SDK. Dropping the asset override and shutting the SDK down
    // lets the next Instance() build the desktop one, which the cast below confirms.
    AppConfig::OverrideAsset(std::nullopt);
    TavroSdk::Shutdown();
    ASSERT_NE(dynamic_cast<DesktopSdk*>(TavroSdk::Instance().Sdk()), nullptr);
    struct Case {
        const char* name;
        std::string content;  // empty: no file
        int m;
        const char* warning;  // the one line that says why the defaults stay, if they do
    };
    // The expected warning tells where each file fails. A missing or oversized file counts as a
    // failed fetch and uses up three attempts, so the size is refused before parsing. The
    // malformed file is read and fails in the parser.
    const Case cases[] = {
        {"missing", "", 10, "云控：第【3】次获取配置失败"},
        {"malformed", "{\"maximum_energy_usage_on_set_value\": ", 10, "云控：配置内容无法解析"},
        {"oversized", "{\"is_show_price\":1," + std::string(DesktopSdk::MaxRemoteConfigBytes, ' ') + "}", 10,
         "云控：第【3】次获取配置失败"},
        {"valid", R"({"maximum_energy_usage_on_set_value": 3})", 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values and log lines from the previous case would otherwise count towards this one.
        RemoteController::ResetForTests();
        lines.clear();
        fs::remove(dataDir / DesktopSdk::RemoteConfigFileName);
        if (!c.content.empty()) std::ofstream(dataDir / DesktopSdk::RemoteConfigFileName) << c.content;
        RemoteController* controller = Load(true);
        EXPECT_EQ(RemoteController::controlData.maximum_energy_usage_on_set_value, c.m);
        if (c.warning) {
            EXPECT_EQ(Warnings(c.warning), 1);
        }
        // A file the channel cannot read is said once, not once per attempt, and is no program error.
        EXPECT_LE(Warnings("[DesktopSdk]"), 1);
        // An Error line would also be forwarded as a Game_error event, so an unreadable file must
        // stay a warning.
        for (const auto& l : lines)
            EXPECT_NE(l.first, LogLevel::Error) << l.second;
        // Every case loads a controller of its own; the old one would go on listening to the log.
        GameObject::DestroyImmediate(controller->gameObject());
    }
}

TEST_F(RemoteControllerTest, LoggedErrorsAreSentAsGameErrorEventsAndNothingElseIs) {
    // The controller has to exist before the lines are logged, since it is what forwards them.
    // Events tracked during loading are cleared so that only the ones below are counted.
    RemoteController* controller = Load();
    sdk->tracked.clear();
    Log::Warning("a warning");
    Log::Info("a line");
    EXPECT_TRUE(sdk->TrackedNamed("Game_error").empty());
    Log::Error("商店管理：隔离墙预制体为空！");
    const auto events = sdk->TrackedNamed("Game_error");
    ASSERT_EQ(events.size(), 1u);
    const KVItems& items = events[0].items;
    EXPECT_EQ(std::get<std::string>(*items.Find("version")), "1.0.11");
    EXPECT_EQ(std::get<std::string>(*items.Find("message")), "商店管理：隔离墙预制体为空！");
    EXPECT_EQ(std::get<std::string>(*items.Find("time")), std::to_string(static_cast<long long>(test::FixedUnixTime)));
    EXPECT_TRUE(items.Contains("track"));

    // A flood stops at the cap; the log itself goes on.
    for (int i = 0; i < RemoteController::MaxErrorEvents + 20; ++i)
        Log::Error("again");
    // One event went out before the loop, so the loop sends MaxErrorEvents - 1 more and its last
    // 21 errors are dropped.
    EXPECT_EQ(RemoteController::ErrorEventsSent(), RemoteController::MaxErrorEvents);

    // A destroyed controller stops listening.
    GameObject::DestroyImmediate(controller->gameObject());
    // The count stands at the cap, where a further error would not change it. Only after setting
    // it back to 0 does an unchanged count show that the listener is gone.
    RemoteController::ResetForTests();
    Log::Error("after");
    EXPECT_EQ(RemoteController::ErrorEventsSent(), 0);
}

}  // namespace
}  // namespace mm
