/*
 * Drives the desktop platform SDK through the TavroSdk facade in a stepped engine and checks what
 * a caller can observe: callbacks, analytics lines on disk, the rewarded-video overlay and
 * remote-configuration replies. Calls go in through the facade, while the DesktopSdk behind it is
 * used to reach the overlay on screen. Video outcomes and time-outs advance with stepped time, but
 * configuration files are read on a helper thread, so those tests also have to let real time pass.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "SdkFixture.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "platform/AnalyticsLog.h"
#include "platform/DesktopSdk.h"
#include "platform/RewardVideoOverlay.h"
#include "platform/RewardVideoOverlayView.h"
#include "platform/TavroSdk.h"

namespace mm {
namespace {

// The base fixture shuts the facade down and restores the default bindings in its SetUp, so both
// SDK pointers are fetched only after that call; fetched earlier, they would belong to a facade
// already shut down. The callbacks write into fixture members, which outlive the platform reset in
// TearDown.
class DesktopSdkTest : public test::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        Input::SetScreenSize({1280.0f, 720.0f});
        sdk = &TavroSdk::Instance();
        // The cast yields null if the bindings chose another platform's SDK; the fatal assertion
        // then makes gtest skip the test body, so no test dereferences a null pointer.
        desktop = dynamic_cast<DesktopSdk*>(sdk->Sdk());
        ASSERT_NE(desktop, nullptr);
    }

    // Shows a video and records its outcome in `outcome`.
    void ShowVideo(const std::string& scene = "get_money") {
        sdk->ShowVideo(
            scene, [this] { outcome.push_back("success"); }, [this] { outcome.push_back("fail"); });
    }

    // A log that was never created reads as an empty list, because the stream fails to open and
    // the read loop ends at once.
    std::vector<std::string> AnalyticsLines() const { return ReadLines(dataDir / AnalyticsLog::FileName); }

    // Steps frames until done() holds or the (real) patience runs out; the file reads run on a helper thread.
    bool StepUntil(const std::function<bool()>& done) {
        // The limit is measured on the steady clock, since stepped time can run far ahead of the
        // helper thread.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Step();
            // Gives the helper thread real time to finish its read; frames alone could pass faster
            // than the disk answers.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    TavroSdk* sdk = nullptr;
    DesktopSdk* desktop = nullptr;
    std::vector<std::string> outcome;
};

TEST_F(DesktopSdkTest, InitialisationAndLoginSucceed) {
    // No frame is stepped before the check, so both callbacks must have run before their calls
    // returned, in call order.
    sdk->InitSdk([this] { outcome.push_back("init"); }, [this] { outcome.push_back("init failed"); });
    sdk->Login([this] { outcome.push_back("login"); }, [this] { outcome.push_back("login failed"); });
    EXPECT_EQ(outcome, (std::vector<std::string>{"init", "login"}));
}

TEST_F(DesktopSdkTest, EveryTrackAppendsOneJsonLineWithTheTimeTheEventAndItsTypedProperties) {
    // A property without a value is written as the number 1, as the first expected line shows.
    sdk->Track("Load", "load_start", std::nullopt);
    // Moves the timestamp from 1798027200 to 1798027290 for the lines that follow.
    engine->clock().Advance(90);
    // Mixes text, float, int, double and non-ASCII values: numbers must stay unquoted, the text
    // must stay unescaped UTF-8, and the properties must keep the order given here.
    sdk->Track("Currency",
               KVItems{{"currency_action", "get"},
                       {"currency_num", 12.5f},
                       {"game_day", 3},
                       {"currency_type", "money"},
                       {"ratio", 0.1},
                       {"scene", "商品"}},
               EventLevel::Level_0);
    sdk->TrackUserProperty({{"ad_group", "b"}, {"level", 7}});
    sdk->Track("Load_check", KVItems{}, EventLevel::Level_0);

    EXPECT_EQ(
        AnalyticsLines(),
        (std::vector<std::string>{
            R"({"time":1798027200,"event":"Load","properties":{"load_start":1}})",
            R"({"time":1798027290,"event":"Currency","properties":{"currency_action":"get","currency_num":12.5,"game_day":3,"currency_type":"money","ratio":0.1,"scene":"商品"}})",
            R"({"time":1798027290,"event":"user_property","properties":{"ad_group":"b","level":7}})",
            R"({"time":1798027290,"event":"Load_check","properties":{}})",
        }));
}

TEST_F(DesktopSdkTest, AnalyticsLinesAreFlushedAtOnceAndFollowTheDataFolder) {
    sdk->Track("Game", "game_action", "open");
    // Readable before anything else happens (no buffering until exit).
    ASSERT_EQ(AnalyticsLines().size(), 1u);

    // The test never creates this folder, so the second line can only be found if writing it also
    // creates the folder. The first file must keep its single line.
    const auto other = dataDir / "other";
    DataPaths::SetDataFolder(other.string());
    sdk->Track("Game", "game_action", "close");
    EXPECT_EQ(AnalyticsLines().size(), 1u);
    EXPECT_EQ(ReadLines(other / AnalyticsLog::FileName),
              (std::vector<std::string>{
                  R"({"time":1798027200,"event":"Game","properties":{"game_action":"close"}})"}));
}

TEST_F(DesktopSdkTest, AFloatPropertyIsWrittenInItsShortestFormAndNonFiniteValuesAsNull) {
    // 0.1f widened to double would print as 0.10000000149..., so the float has to be formatted at
    // its own precision. A whole float keeps its ".0", and infinity becomes null because JSON has
    // no number for it.
    sdk->Track("Rack",
               KVItems{{"a", 0.1f}, {"b", 3.0f}, {"c", 1e30f}, {"d", std::numeric_limits<float>::infinity()}},
               EventLevel::Level_0);
    EXPECT_EQ(
        AnalyticsLines(),
        (std::vector<std::string>{
            R"({"time":1798027200,"event":"Rack","properties":{"a":0.1,"b":3.0,"c":1e+30,"d":null}})"}));
}

TEST_F(DesktopSdkTest, ARewardedVideoWatchedToTheEndSucceedsAfterItsCountdown) {
    int rewards = 0;
    TavroSdk::OnVideoRewardSuccessEvent.Subscribe([&] { ++rewards; });
    EXPECT_TRUE(sdk->GetVideoFlag());
    ShowVideo();
    RewardVideoOverlay* video = desktop->CurrentVideo();
    ASSERT_NE(video, nullptr);
    EXPECT_FLOAT_EQ(video->DurationSeconds(), 5.0f);
    GameObject* root = GameObject::Find(RewardVideoOverlay::ObjectName);
    ASSERT_EQ(root, video->gameObject());
    // Living in the persistent scene keeps the overlay from being tied to whichever scene the game
    // has loaded.
    EXPECT_EQ(root->scene(), &engine->persistentScene());
    auto* sponsor = GameTool::FindTheChildComponent<ui::Text>(root, reward_video_view::SponsorText);
    auto* countdown = GameTool::FindTheChildComponent<ui::Text>(root, reward_video_view::CountdownText);
    ASSERT_NE(sponsor, nullptr);
    ASSERT_NE(countdown, nullptr);
    EXPECT_FALSE(sponsor->text().empty());
    EXPECT_EQ(countdown->text(), "5");

    std::vector<std::string> shown;
    for (int second = 0; second < 4; ++second) {
        StepSeconds(1.0);
        shown.push_back(countdown->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1"}));
    // 4 s have passed, so this reaches 4.95 s of 5 and nothing may be reported yet; the next 0.1 s
    // crosses the end.
    StepSeconds(0.95);
    EXPECT_TRUE(outcome.empty());
    StepSeconds(0.1);
    EXPECT_EQ(outcome, (std::vector<std::string>{"success"}));
    EXPECT_EQ(rewards, 1);
    // The outcome arrives before the overlay's object is gone; one more frame is needed until a
    // lookup by name finds nothing.
    Step();
    EXPECT_EQ(GameObject::Find(RewardVideoOverlay::ObjectName), nullptr);
    EXPECT_TRUE(sdk->GetVideoFlag());
}

TEST_F(DesktopSdkTest, ClosingTheVideoEarlyFailsAndGrantsNothing) {
    int rewards = 0;
    TavroSdk::OnVideoRewardSuccessEvent.Subscribe([&] { ++rewards; });
    ShowVideo();
    StepSeconds(3.0);
    // Closed 3 s into 5, the video reports failure within the call. The 5 s stepped afterwards run
    // past its natural end, to show that no late success or reward follows.
    desktop->CurrentVideo()->Close();
    EXPECT_EQ(outcome, (std::vector<std::string>{"fail"}));
    StepSeconds(5.0);
    EXPECT_EQ(outcome, (std::vector<std::string>{"fail"}));
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(GameObject::Find(RewardVideoOverlay::ObjectName), nullptr);
}

TEST_F(DesktopSdkTest, TheCloseButtonOnScreenClosesTheVideo) {
    ShowVideo();
    Step();  // the widgets are laid out at the end of the frame
    GameObject* root = GameObject::Find(RewardVideoOverlay::ObjectName);
    auto* close = GameTool::FindTheChildComponent<ui::RectTransform>(root, reward_video_view::CloseButton);
    ASSERT_NE(close, nullptr);
    const glm::vec2 at = close->ScreenCenter();
    EXPECT_GT(at.x, 640.0f);  // top-right corner
    EXPECT_GT(at.y, 360.0f);
    // Press and release are given to separate frames so that the UI sees one after the other.
    Input::TouchDown(0, at);
    Step();
    Input::TouchUp(0, at);
    Step();
    EXPECT_EQ(outcome, (std::vector<std::string>{"fail"}));
}

TEST_F(DesktopSdkTest, ATouchOnTheBackdropDoesNotCloseTheVideo) {
    ShowVideo();
    Step();
    // This point lies in the lower-left quarter of the 1280 x 720 screen, away from the close
    // button in the upper right.
    Input::TouchDown(0, {200.0f, 200.0f});
    Step();
    Input::TouchUp(0, {200.0f, 200.0f});
    Step();
    EXPECT_TRUE(outcome.empty());
    EXPECT_NE(desktop->CurrentVideo(), nullptr);
}

TEST_F(DesktopSdkTest, TheVideoLengthIsASettingAndRunsOnRealTime) {
    AppConfigAsset asset = AppConfig::BuildAsset();
    asset.DESKTOP_VIDEO_SECONDS = 2.0f;
    // The setting is overridden before the video is shown; the fixture's platform reset drops the
    // override after the test.
    AppConfig::OverrideAsset(asset);
    engine->SetTimeScale(0.0f);  // the game is paused behind the video
    ShowVideo();
    // With the time scale at zero, scaled time would never advance. The video must still be
    // running at 1.9 s and finished at 2.1 s.
    StepSeconds(1.9);
    EXPECT_TRUE(outcome.empty());
    StepSeconds(0.2);
    EXPECT_EQ(outcome, (std::vector<std::string>{"success"}));
}

TEST_F(DesktopSdkTest, ANewVideoRequestReplacesTheOneShowing) {
    ShowVideo("first");
    StepSeconds(2.0);
    std::vector<std::string> second;
    sdk->ShowVideo(
        "second", [&] { second.push_back("success"); }, [&] { second.push_back("fail"); });
    ASSERT_NE(desktop->CurrentVideo(), nullptr);
    EXPECT_EQ(desktop->CurrentVideo()->SceneName(), "second");
    // Lets the replaced overlay's object disappear, so that the lookup by name can only find the
    // new one.
    Step();
    EXPECT_EQ(GameObject::Find(RewardVideoOverlay::ObjectName), desktop->CurrentVideo()->gameObject());
    // The first video had 3 s left when it was replaced, so this also passes the moment it would
    // have succeeded. The second is still short of its own 5 s, which the next 0.6 s completes.
    StepSeconds(4.5);
    EXPECT_TRUE(second.empty());
    StepSeconds(0.6);
    // The replaced video reports nothing; the new one its own outcome.
    EXPECT_TRUE(outcome.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"success"}));
}

TEST_F(DesktopSdkTest, RemoteConfigurationIsEmptyWithoutTheFile) {
    std::vector<std::string> replies;
    sdk->RequestRemoteConfig([&](const std::string& text) { replies.push_back(text); }, 3.0f);
    // With no file to read, the empty reply comes before the call returns. Stepping past the 3 s
    // time-out then shows that it does not reply a second time.
    EXPECT_EQ(replies, (std::vector<std::string>{""}));
    StepSeconds(4.0);
    EXPECT_EQ(replies.size(), 1u);
}

TEST_F(DesktopSdkTest, RemoteConfigurationIsTheTextOfTheFile) {
    const std::string config = R"({"AD_CD":120,"SHOW_INTERS":false})";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the request starts.
    std::ofstream(dataDir / DesktopSdk::RemoteConfigFileName) << config;
    std::vector<std::string> replies;
    // A time-out far away, so that only the reply can complete.
    sdk->RequestRemoteConfig([&](const std::string& text) { replies.push_back(text); }, 1e6f);
    ASSERT_TRUE(StepUntil([&] { return !replies.empty(); }));
    EXPECT_EQ(replies, (std::vector<std::string>{config}));
}

TEST_F(DesktopSdkTest, AnOversizedRemoteConfigurationFileIsRefused) {
    // One byte over the limit, the smallest size that must be refused.
    std::ofstream(dataDir / DesktopSdk::RemoteConfigFileName)
        << std::string(DesktopSdk::MaxRemoteConfigBytes + 1, ' ');
    std::vector<std::string> replies;
    sdk->RequestRemoteConfig([&](const std::string& text) { replies.push_back(text); }, 1e6f);
    ASSERT_TRUE(StepUntil([&] { return !replies.empty(); }));
    EXPECT_EQ(replies, (std::vector<std::string>{""}));
    // Said in the log, as a warning: the file is the player's, not a fault of the program.
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("RequestRemoteConfig 读取失败") != std::string::npos; }));
    EXPECT_TRUE(errors.empty());
}

TEST_F(DesktopSdkTest, ARemoteConfigurationThatDoesNotArriveCompletesEmptyAtTheTimeOut) {
    // A pipe nobody writes to: the read waits until the test lets it go.
    const std::string path = (dataDir / DesktopSdk::RemoteConfigFileName).string();
    // Opening a pipe for reading blocks until a writer opens it, which holds the helper thread
    // while stepped time runs through the 1 s time-out: nothing at 0.9 s, the empty reply by 1.1
    // s.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::vector<std::string> replies;
    sdk->RequestRemoteConfig([&](const std::string& text) { replies.push_back(text); }, 1.0f);
    StepSeconds(0.9);
    EXPECT_TRUE(replies.empty());
    StepSeconds(0.2);
    EXPECT_EQ(replies, (std::vector<std::string>{""}));

    // The late reply is ignored.
    const int fd = ::open(path.c_str(), O_WRONLY);
    // Opening for writing likewise waits for a reader, so success here means the helper thread has
    // the pipe open. Closing it later gives that reader its end of file.
    ASSERT_GE(fd, 0);
    const std::string late = R"({"late":true})";
    ASSERT_EQ(::write(fd, late.data(), late.size()), static_cast<ssize_t>(late.size()));
    ::close(fd);
    // Real time for the helper thread to finish reading; the frames stepped next give the late
    // text its chance to be delivered, and the list must still hold one reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    StepSeconds(1.0);
    EXPECT_EQ(replies, (std::vector<std::string>{""}));
}

TEST_F(DesktopSdkTest, RecordingSharingAndTheSidebarAreUnsupported) {
    EXPECT_FALSE(sdk->CanRecord());
    EXPECT_FALSE(sdk->StartRecord());
    EXPECT_FALSE(sdk->StopRecord());
    EXPECT_EQ(sdk->GetRecordDuration(), 0.0f);
    EXPECT_FALSE(sdk->CanShareRecord());
    EXPECT_FALSE(sdk->IsSupportSidebar());
    EXPECT_FALSE(sdk->IsEnterFromSidebar());
    std::vector<std::string> failures;
    // The success callbacks are null because only failure is expected, reported before each call
    // returns. The reason strings differ between sharing and the sidebar and are compared exactly.
    sdk->ShareRecord(nullptr, [&](const std::string& reason) { failures.push_back(reason); }, nullptr, "t",
                     {});
    sdk->NavigateToSidebar(nullptr, [&](const std::string& reason) { failures.push_back(reason); });
    EXPECT_EQ(failures, (std::vector<std::string>{"no support", "not support"}));
}

}  // namespace
}  // namespace mm
