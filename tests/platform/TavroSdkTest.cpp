/*
 * Exercises the TavroSdk facade over different implementations: the desktop one, DemoSdk with the
 * base defaults, none at all, TavroTestSdk, and a class registered by the test itself. A test
 * first picks the implementation with UseChannel or TavroTestSdk::Install, then calls the facade
 * and compares callbacks, recorded calls or log lines with what it expects. LOG_MODE, the binding
 * table and the reward event are static members, reached without an instance. Cases about
 * time-outs, timers and toasts move time on with StepSeconds and look shortly before and shortly
 * after the due moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "host/GameObject.h"
#include "platform/DemoSdk.h"
#include "platform/DesktopSdk.h"
#include "platform/SdkClassRegistry.h"
#include "platform/TavroSdk.h"
#include "platform/TavroSdkHost.h"
#include "platform/TavroTestSdk.h"
#include "platform/TavroToast.h"

namespace mm {
namespace {

using TavroSdkTest = test::SdkFixture;

TEST_F(TavroSdkTest, TheGameBuildServesTheDesktopChannel) {
    EXPECT_EQ(TavroSdk::Channel(), AppChannel::Desktop);
    EXPECT_NE(dynamic_cast<DesktopSdk*>(TavroSdk::Instance().Sdk()), nullptr);
    // Compares addresses: both calls must hand out one and the same facade.
    EXPECT_EQ(&TavroSdk::Instance(), &TavroSdk::Instance());
    // The host object survives scene changes.
    GameObject* host = GameObject::Find(TavroSdk::HostName);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->scene(), &engine->persistentScene());
    EXPECT_NE(host->GetComponent<TavroSdkHost>(), nullptr);
}

// A channel without a binding is treated differently from one whose class cannot be found: it gets
// DemoSdk and one logged error, while the WeChat case below ends up with no implementation at all.
TEST_F(TavroSdkTest, AChannelWithoutBindingStillYieldsAWorkingFacadeOnDemoSdk) {
    UseChannel(AppChannel::Xiaomi);
    TavroSdk& sdk = TavroSdk::Instance();
    ASSERT_NE(dynamic_cast<DemoSdk*>(sdk.Sdk()), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], Tagged("未绑定SDK Class Channel:Xiaomi 采用默认实现：DemoSdk"));

    int initialised = 0;
    int succeeded = 0;
    int failed = 0;
    sdk.InitSdk([&] { ++initialised; }, [] {});
    EXPECT_EQ(initialised, 1);
    EXPECT_FALSE(sdk.GetVideoFlag());
    // DemoSdk has no video, yet the request is still answered: the failure callback runs before
    // ShowVideo returns, so a caller is not left waiting.
    sdk.ShowVideo(
        "get_money", [&] { ++succeeded; }, [&] { ++failed; });
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(failed, 1);
}

TEST_F(TavroSdkTest, WithoutAnImplementationEveryCallTakesItsHarmlessResult) {
    // The WeChat row names a class that this program does not contain.
    UseChannel(AppChannel::WeChat);
    TavroSdk& sdk = TavroSdk::Instance();
    EXPECT_FALSE(sdk.HasSdk());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("mm::WeChatSdk"), std::string::npos);

    // Success, failure and cancel callbacks all raise the same counter, so zero at the end proves
    // that none of them ran. This is where having no implementation differs from the base
    // defaults, under which ShowVideo, ShareRecord and NavigateToSidebar report failure.
    int called = 0;
    auto count = [&] { ++called; };
    auto countText = [&](const std::string&) { ++called; };
    sdk.InitSdk(count, count);
    sdk.Login(count, count);
    sdk.ShowVideo("x", count, count);
    sdk.ShareRecord(count, countText, count, "title", {"a"});
    sdk.NavigateToSidebar(count, countText);
    sdk.ShowInters(count, count);
    sdk.Track("Load", "load_start", 1);
    sdk.TrackUserProperty({{"k", 1}});
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(sdk.GetVideoFlag());
    EXPECT_FALSE(sdk.GetIntersFlag());
    EXPECT_FALSE(sdk.CanRecord());
    EXPECT_FALSE(sdk.StartRecord());
    EXPECT_FALSE(sdk.StopRecord());
    EXPECT_EQ(sdk.GetRecordDuration(), 0.0f);
    EXPECT_FALSE(sdk.CanShareRecord());
    EXPECT_FALSE(sdk.IsSupportSidebar());
    EXPECT_FALSE(sdk.IsEnterFromSidebar());

    std::vector<std::string> replies;
    // The exception to the silence above: the request gets its one reply at once, although a
    // time-out of 5 seconds was given and no time is stepped.
    sdk.RequestRemoteConfig([&](const std::string& text) { replies.push_back(text); }, 5.0f);
    EXPECT_EQ(replies, (std::vector<std::string>{""}));

    // The toast is the facade's own.
    const int id = sdk.ShowToast("hello", false, 1.0f);
    EXPECT_GT(id, 0);
    TavroToast* toast = sdk.Host()->Toast();
    EXPECT_TRUE(toast->IsShowing());
    EXPECT_EQ(toast->Text(), "hello");
}

TEST_F(TavroSdkTest, BaseDefaultsAnswerHarmlesslyAndWriteTheirDiagnosticLine) {
    UseChannel(AppChannel::Xiaomi);  // DemoSdk: BaseSdk's defaults only
    TavroSdk& sdk = TavroSdk::Instance();
    TavroSdk::LOG_MODE = true;
    // Drops the lines collected so far, so that the first case below is compared with its own line
    // only.
    TakeLines();
    std::vector<std::string> outcome;
    // One facade call, the single log line it must write (without the part that Tagged adds), and
    // what it must leave in the shared outcome list: callbacks that ran, or the value returned.
    struct Case {
        std::function<void()> call;
        std::string line;
        std::vector<std::string> outcome;
    };
    // The text is copied into the returned callback because the parameter is gone by the time the
    // facade calls it; the outcome list is shared by reference.
    auto note = [&](std::string what) { return [&outcome, what] { outcome.push_back(what); }; };
    auto noteText = [&](std::string what) {
        return [&outcome, what](const std::string& reason) { outcome.push_back(what + ":" + reason); };
    };
    // std::to_string turns a bool into a number, so false is recorded as "video=0". The recording
    // duration is cast to int first, as a float would come out as "0.000000".
    auto result = [&](std::string what, auto value) {
        outcome.push_back(what + "=" + std::to_string(value));
    };
    // An empty outcome means that no callback ran: Login calls neither success nor failure,
    // whereas ShowVideo calls failure.
    const std::vector<Case> cases = {
        {[&] { sdk.Login(note("success"), note("fail")); }, "[BaseSdk] Login 空实现！", {}},
        {[&] { sdk.ShowVideo("add_speed", note("success"), note("fail")); },
         "[BaseSdk] ShowVideo 空实现！sceneName：add_speed 触发失败回调",
         {"fail"}},
        {[&] { result("video", sdk.GetVideoFlag()); }, "[BaseSdk] HasVideo 默认返回:false", {"video=0"}},
        {[&] { result("inters", sdk.GetIntersFlag()); }, "[BaseSdk] HasInters 默认返回:false", {"inters=0"}},
        {[&] {
             // The items must appear in the line as compact JSON in the order given here, with the
             // text quoted and the number 3 bare.
             sdk.Track("Game", KVItems{{"game_action", "open"}, {"game_day", 3}}, EventLevel::Level_0);
         },
         "[BaseSdk] Track  未实现！ eventName：Game items：{\"game_action\":\"open\",\"game_day\":3} "
         "level：Level_0",
         {}},
        {[&] {
             sdk.TrackUserProperty({{"ad_rate", 0.5f}});
         },
         "[BaseSdk] TrackUserProperty  未实现！  items：{\"ad_rate\":0.5}",
         {}},
        {[&] { sdk.RequestRemoteConfig(noteText("config"), 3.0f); },
         "[BaseSdk] RequestRemoteConfig  不支持！ 返回空",
         {"config:"}},
        {[&] { result("can", sdk.CanRecord()); }, "[BaseSdk] CanRecord 不支持！返回false", {"can=0"}},
        {[&] { result("start", sdk.StartRecord()); }, "[BaseSdk] StartRecord 不支持！返回false", {"start=0"}},
        {[&] { result("stop", sdk.StopRecord()); }, "[BaseSdk] StopRecord 不支持！返回false", {"stop=0"}},
        {[&] { result("duration", static_cast<int>(sdk.GetRecordDuration())); },
         "[BaseSdk] GetRecordDuration 不支持！返回0",
         {"duration=0"}},
        {[&] { result("share", sdk.CanShareRecord()); },
         "[BaseSdk] CanShareRecord 不支持！返回false",
         {"share=0"}},
        {[&] {
             // The reason handed to the failure callback is compared literally, and it differs
             // between calls: "no support" here, "not support" for NavigateToSidebar.
             sdk.ShareRecord(note("success"), noteText("fail"), note("cancel"), "我的超市", {"超市", "模拟"});
         },
         "[BaseSdk] ShareRecord 不支持！触发失败回调，title：我的超市  topics：[\"超市\",\"模拟\"]",
         {"fail:no support"}},
        {[&] { result("sidebar", sdk.IsSupportSidebar()); },
         "[BaseSdk] IsSupportSidebar 不支持,返回false",
         {"sidebar=0"}},
        {[&] { result("entered", sdk.IsEnterFromSidebar()); },
         "[BaseSdk] IsEnterFromSidebar 不支持,返回false",
         {"entered=0"}},
        {[&] { sdk.NavigateToSidebar(note("success"), noteText("fail")); },
         "[BaseSdk] NavigateToSidebar 不支持，触发失败回调",
         {"fail:not support"}},
        {[&] { result("toast", sdk.ShowToast("已保存", true, 2.5f) > 0); },
         "[BaseSdk] ShowToast text:已保存 duration:2.5",
         {"toast=1"}},
    };
    for (const Case& c : cases) {
        // The callbacks hold a reference to this one list, so it is emptied for each case rather
        // than replaced.
        outcome.clear();
        c.call();
        // Taking the lines also clears them for the next case. The comparison is with a list of
        // exactly one, so a second line fails as well; the streamed text tells which case it was.
        EXPECT_EQ(TakeLines(), (std::vector<std::string>{Tagged(c.line)})) << c.line;
        EXPECT_EQ(outcome, c.outcome) << c.line;
    }
    // The facade log is silent while LOG_MODE is off.
    TavroSdk::LOG_MODE = false;
    // Null callbacks are accepted here, and the toast after it still gets a positive id: switching
    // the log off changes only what is written.
    sdk.Login(nullptr, nullptr);
    EXPECT_TRUE(sdk.ShowToast("x", false, 1.0f) > 0);
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(TavroSdkTest, TheOldAdvertFlagNamesLogThatTheyAreOutdated) {
    TavroTestSdk::Install();
    TavroSdk::LOG_MODE = true;
    // Install has already written its OnCreate lines, which would otherwise be counted among the
    // four below.
    TakeLines();
    EXPECT_TRUE(TavroSdk::Instance().HasVideo());
    EXPECT_FALSE(TavroSdk::Instance().HasInters());
    const std::vector<std::string> written = TakeLines();
    // Two lines per call: the facade's notice about the old name, then the line of whoever
    // answers. HasInters is answered by BaseSdk's default even with TavroTestSdk installed, hence
    // false.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0], Tagged("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag"));
    EXPECT_EQ(written[1], Tagged("[TavroTestSdk] HasVideo 返回true"));
    EXPECT_EQ(written[2], Tagged("[SDK调用成功] HasInters 已过时 请改用 GetIntersFlag"));
    EXPECT_EQ(written[3], Tagged("[BaseSdk] HasInters 默认返回:false"));
}

TEST_F(TavroSdkTest, TheTestImplementationAnswersAtOnceAndLogsItsLines) {
    // Logging is switched on before Install, since the OnCreate lines expected below are written
    // during it.
    TavroSdk::LOG_MODE = true;
    TavroTestSdk& test = TavroTestSdk::Install();
    TavroSdk& sdk = TavroSdk::Instance();
    std::vector<std::string> outcome;
    sdk.InitSdk([&] { outcome.push_back("init"); }, nullptr);
    sdk.Login([&] { outcome.push_back("login"); }, nullptr);
    EXPECT_TRUE(sdk.GetVideoFlag());
    sdk.ShowVideo(
        "get_energy", [&] { outcome.push_back("video"); }, [&] { outcome.push_back("no video"); });
    EXPECT_TRUE(sdk.CanShareRecord());
    sdk.ShareRecord([&] { outcome.push_back("shared"); }, nullptr, nullptr, "t", {});
    sdk.ShareApp([&] { outcome.push_back("app shared"); }, nullptr);
    EXPECT_EQ(outcome, (std::vector<std::string>{"init", "login", "video", "shared", "app shared"}));
    // The record starts with OnCreate, made by Install, and names the implementation's methods, so
    // GetVideoFlag shows up as HasVideo.
    EXPECT_EQ(test.calls, (std::vector<std::string>{"OnCreate", "InitSdk", "Login", "HasVideo", "ShowVideo",
                                                    "CanShareRecord", "ShareRecord", "ShareApp"}));
    EXPECT_EQ(test.videoScenes, (std::vector<std::string>{"get_energy"}));

    // Keeps only the lines carrying the implementation's own prefix, because the facade can log
    // lines for the same calls.
    std::vector<std::string> own;
    for (const std::string& line : lines)
        if (line.find("[TavroTestSdk]") != std::string::npos) own.push_back(line);
    // Eight calls but seven lines: OnCreate writes two, Login and ShareApp none, the other five
    // one each.
    EXPECT_EQ(own,
              (std::vector<std::string>{
                  Tagged("[TavroTestSdk] OnCreate..."), Tagged("[TavroTestSdk] OnCreate Done!"),
                  Tagged("[TavroTestSdk] InitSdk 成功！"), Tagged("[TavroTestSdk] HasVideo 返回true"),
                  Tagged("[TavroTestSdk] ShowVideo 成功！"), Tagged("[TavroTestSdk] CanShareRecord 返回true"),
                  Tagged("[TavroTestSdk] ShareRecord 分享成功!")}));
}

TEST_F(TavroSdkTest, AGrantedVideoCallsSuccessThenRaisesTheRewardEventOnce) {
    TavroTestSdk& test = TavroTestSdk::Install();
    TavroSdk& sdk = TavroSdk::Instance();
    std::vector<std::string> order;
    TavroSdk::OnVideoRewardSuccessEvent.Subscribe([&] { order.push_back("event"); });
    sdk.ShowVideo(
        "s", [&] { order.push_back("success"); }, [&] { order.push_back("fail"); });
    // The caller's own callback comes before the event, so subscribers run when the caller has
    // already handled its reward.
    EXPECT_EQ(order, (std::vector<std::string>{"success", "event"}));

    // A failed video calls only its failure callback.
    order.clear();
    test.videoSucceeds = false;
    sdk.ShowVideo(
        "s", [&] { order.push_back("success"); }, [&] { order.push_back("fail"); });
    EXPECT_EQ(order, (std::vector<std::string>{"fail"}));

    // A late second report of a settled video reaches nobody.
    order.clear();
    // The video above has already ended in failure. A report of success now must bring neither the
    // success callback nor the reward event, or a single video could be paid after it was settled.
    sdk.OnRewardVideoCallBack(true);
    EXPECT_TRUE(order.empty());
}

TEST_F(TavroSdkTest, TrackWithOneFieldSendsTheValueOrTheIntegerOne) {
    TavroTestSdk& test = TavroTestSdk::Install();
    TavroSdk& sdk = TavroSdk::Instance();
    // Without a value the field is sent as the integer 1, as the first expectation on the items
    // shows.
    sdk.Track("Load", "load_start", std::nullopt, EventLevel::Level_0);
    sdk.Track("Load_check", "part", "TaskManager");
    sdk.Track("Load", "load_time", 1.25f, EventLevel::Level_3);
    ASSERT_EQ(test.tracked.size(), 3u);
    EXPECT_EQ(test.tracked[0].eventName, "Load");
    EXPECT_EQ(test.tracked[0].items, (KVItems{{"load_start", 1}}));
    EXPECT_EQ(test.tracked[1].items, (KVItems{{"part", "TaskManager"}}));
    EXPECT_EQ(test.tracked[2].items, (KVItems{{"load_time", 1.25f}}));
    EXPECT_EQ(test.tracked[2].level, EventLevel::Level_3);
    // Event names are matched whole: "Load_check" is not counted, which leaves two of the three.
    EXPECT_EQ(test.TrackedNamed("Load").size(), 2u);
}

TEST_F(TavroSdkTest, UserPropertiesAreReportedOnlyWhileEnabled) {
    TavroTestSdk& test = TavroTestSdk::Install();
    TavroSdk::Instance().TrackUserProperty({{"level", 3}});
    // The switch is read at each call, so it takes effect on an implementation that is already
    // installed: level 3 is reported, level 4 is dropped.
    TavroSdk::UserPropertyIsEnable = false;
    TavroSdk::Instance().TrackUserProperty({{"level", 4}});
    ASSERT_EQ(test.userProperties.size(), 1u);
    EXPECT_EQ(test.userProperties[0], (KVItems{{"level", 3}}));
}

TEST_F(TavroSdkTest, ARemoteConfigurationReplyAfterTheTimeOutIsIgnored) {
    TavroTestSdk& test = TavroTestSdk::Install();
    // Holds the reply back until ReplyRemoteConfig is called, which lets the test choose which
    // comes first, reply or time-out.
    test.holdRemoteConfig = true;
    std::vector<std::string> replies;
    TavroSdk::Instance().RequestRemoteConfig([&](const std::string& text) { replies.push_back(text); }, 2.0f);
    StepSeconds(1.9);
    EXPECT_TRUE(replies.empty());
    // 1.9 s plus 0.2 s is 2.1 s, just past the time-out of 2.0 s, which itself produces the one
    // reply.
    StepSeconds(0.2);
    EXPECT_EQ(replies, (std::vector<std::string>{""}));
    test.ReplyRemoteConfig("{\"ad\":1}");
    // Leaves time for a delayed second reply; the list must stay as the time-out left it.
    StepSeconds(3.0);
    EXPECT_EQ(replies, (std::vector<std::string>{""}));
}

TEST_F(TavroSdkTest, ARemoteConfigurationReplyBeforeTheTimeOutWinsAndTheTimeOutIsIgnored) {
    TavroTestSdk& test = TavroTestSdk::Install();
    test.holdRemoteConfig = true;
    std::vector<std::string> replies;
    TavroSdk::Instance().RequestRemoteConfig([&](const std::string& text) { replies.push_back(text); }, 2.0f);
    StepSeconds(0.5);
    test.ReplyRemoteConfig("{\"ad\":1}");
    // Brings the total to 3.5 s, past the 2.0 s time-out, which must not add a second reply to the
    // one already given.
    StepSeconds(3.0);
    EXPECT_EQ(replies, (std::vector<std::string>{"{\"ad\":1}"}));
}

TEST_F(TavroSdkTest, TimersRunOnRealTimeSoThatAPausedGameDoesNotStopThem) {
    TavroTestSdk::Install();
    // At scale zero game time stands still, so a timer counting scaled time would not fire in this
    // test.
    engine->SetTimeScale(0.0f);
    std::vector<std::string> fired;
    TavroSdk::Instance().WaitTo(1.0f, [&] { fired.push_back("wait"); });
    // Started second but due first, so the expected order shows that timers fire by due time and
    // not by order of starting.
    TavroSdk::Instance().StartDelayedCallback(0.5f, [&] { fired.push_back("delayed"); });
    StepSeconds(0.45);
    EXPECT_TRUE(fired.empty());
    // 0.45 s was short of both timers; the total of 1.45 s is past both.
    StepSeconds(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"delayed", "wait"}));
}

TEST_F(TavroSdkTest, TheToastShowsForItsDurationAndANewOneReplacesIt) {
    TavroSdk& sdk = TavroSdk::Instance();
    const int first = sdk.ShowToast("一", true, 1.0f);
    TavroToast* toast = sdk.Host()->Toast();
    EXPECT_TRUE(toast->BlocksRaycasts());
    StepSeconds(0.5);
    // Replaces the text, the blocking of input and the remaining time while the first toast is
    // still up; the new id lets a caller tell the two apart.
    const int second = sdk.ShowToast("二", false, 1.0f);
    EXPECT_NE(first, second);
    EXPECT_EQ(toast->Text(), "二");
    EXPECT_FALSE(toast->BlocksRaycasts());
    // 1.4 s after the first toast but only 0.9 s after the second. The end of the first, due at
    // 1.0 s, must not hide its successor.
    StepSeconds(0.9);
    EXPECT_TRUE(toast->IsShowing());
    // Now 1.1 s after the second toast, so its own duration is over.
    StepSeconds(0.2);
    EXPECT_FALSE(toast->IsShowing());
}

TEST_F(TavroSdkTest, TheFullScreenAdvertClosesOnExtraCallbackZero) {
    TavroTestSdk& test = TavroTestSdk::Install();
    std::vector<std::string> seen;
    TavroSdk::Instance().ShowInters([&] { seen.push_back("shown"); }, [&] { seen.push_back("closed"); });
    EXPECT_EQ(test.CallCount("ShowInters"), 1);
    // The test plays the platform's part here: ShowInters itself ran neither callback, and the
    // reports to the facade trigger them.
    TavroSdk::Instance().OnIntersShowCallBack();
    // Another code must not close the advert; were 7 taken for closing, "closed" would come in too
    // early or twice.
    TavroSdk::Instance().OnExtraCallBack(7);
    TavroSdk::Instance().OnExtraCallBack(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"shown", "closed"}));
}

TEST_F(TavroSdkTest, ABindingOfARegisteredClassIsCreatedByName) {
    // Overrides just what the test looks at and leaves the rest to BaseSdk. InitSdk checks its
    // callback because callers may pass null, as an earlier test does.
    struct Custom final : BaseSdk {
        void InitSdk(Callback success, Callback) override {
            if (success) success();
        }
        bool HasVideo() override { return true; }
        void OnCreate() override { created = true; }
        bool created = false;
    };
    // The factory and the binding row share the name "test::Custom", which is the only link
    // between them. Both are in place before UseChannel, so that the class can be found when the
    // facade needs it.
    SdkClassRegistry::Register("test::Custom", [] { return std::make_unique<Custom>(); });
    TavroSdk::SdkBindings()[AppChannel::Honor] = {"test::Custom", false, "hn"};
    UseChannel(AppChannel::Honor);
    auto* custom = dynamic_cast<Custom*>(TavroSdk::Instance().Sdk());
    ASSERT_NE(custom, nullptr);
    // OnCreate has already run by the time the implementation can be reached through the facade.
    EXPECT_TRUE(custom->created);
    EXPECT_TRUE(TavroSdk::Instance().GetVideoFlag());
    // The registry is reached statically and not through the fixture, so the test takes its own
    // entry out again.
    SdkClassRegistry::Unregister("test::Custom");
    EXPECT_FALSE(SdkClassRegistry::Contains("test::Custom"));
}

}  // namespace
}  // namespace mm
