/*
 * Checks what a caller of GameTool::ShowRewordAD sees, from the request to the analytics record.
 * The fixture hangs three recorders on one journal (the tip message, the watch hook and the reward
 * event) and ShowAd adds the completion callback, so one vector comparison proves both which of
 * them ran and in what order. The cases run with no implementation, with TavroTestSdk answering as
 * it was told beforehand, and with the desktop implementation, whose video needs stepped time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "platform/AnalyticsLog.h"
#include "platform/DesktopSdk.h"
#include "platform/RewardVideoOverlay.h"
#include "platform/TavroSdk.h"
#include "platform/TavroTestSdk.h"

namespace mm {
namespace {

// Follows what the wrapper does, in order: tips raised, completion, task trigger, reward event.
class ShowRewordADTest : public test::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        EventDispatcher::AddListener(E_MessageType::ShowTips, this,
                                     [this](const std::string& key) { journal.push_back("tip:" + key); });
        GameTool::onWatchRewardAD = [this] { journal.push_back("trigger"); };
        TavroSdk::OnVideoRewardSuccessEvent.Subscribe([this] { journal.push_back("reward event"); });
    }

    void ShowAd(const std::string& scene) {
        GameTool::ShowRewordAD(scene, [this] { journal.push_back("complete"); });
    }

    std::vector<std::string> journal;
};

TEST_F(ShowRewordADTest, WithoutAReadyVideoOnlyTheLoadingTipIsRaised) {
    UseChannel(AppChannel::WeChat);  // no implementation in this program
    ASSERT_FALSE(TavroSdk::Instance().HasSdk());
    ShowAd("get_money");
    EXPECT_EQ(journal, (std::vector<std::string>{"tip:tips.视频加载中"}));

    // Now an implementation exists but has no video ready. The request must stop at that check:
    // ShowVideo is not reached and nothing is tracked.
    TavroTestSdk& test = TavroTestSdk::Install();
    test.videoReady = false;
    journal.clear();
    ShowAd("get_money");
    EXPECT_EQ(journal, (std::vector<std::string>{"tip:tips.视频加载中"}));
    EXPECT_EQ(test.CallCount("ShowVideo"), 0);
    EXPECT_TRUE(test.tracked.empty());
}

TEST_F(ShowRewordADTest, AGrantedVideoCompletesCountsTheTriggerOnceAndReportsTheScene) {
    TavroTestSdk& test = TavroTestSdk::Install();
    ShowAd("get_energy");
    EXPECT_EQ(journal, (std::vector<std::string>{"complete", "trigger", "reward event"}));
    ASSERT_EQ(test.tracked.size(), 1u);
    EXPECT_EQ(test.tracked[0].eventName, "vu_rewardAd");
    EXPECT_EQ(test.tracked[0].items, (KVItems{{"scene", "get_energy"}}));
    EXPECT_EQ(test.tracked[0].level, EventLevel::Level_0);
}

TEST_F(ShowRewordADTest, AVideoThatFailsGrantsNothing) {
    TavroTestSdk& test = TavroTestSdk::Install();
    test.videoSucceeds = false;
    ShowAd("add_speed");
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(test.tracked.empty());
}

TEST_F(ShowRewordADTest, OnTheDesktopTheRewardComesWhenTheVideoHasBeenWatched) {
    ShowAd("get_money");
    EXPECT_TRUE(journal.empty());
    // The first video has paid by 5.1 s of stepped time; straight after ShowAd the journal was
    // still empty.
    StepSeconds(5.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete", "trigger", "reward event"}));
    EXPECT_EQ(ReadLines(dataDir / AnalyticsLog::FileName),
              (std::vector<std::string>{
                  R"({"time":1798027200,"event":"vu_rewardAd","properties":{"scene":"get_money"}})"}));

    // Closed early: nothing.
    journal.clear();
    ShowAd("get_money");
    StepSeconds(1.0);
    dynamic_cast<DesktopSdk*>(TavroSdk::Instance().Sdk())->CurrentVideo()->Close();
    // With the 1.0 s before closing this makes 7.0 s, well past the 5.1 s that sufficed above, so
    // a reward that was merely late would show up here.
    StepSeconds(6.0);
    EXPECT_TRUE(journal.empty());
    // The one line is the first video's; the closed one added none.
    EXPECT_EQ(ReadLines(dataDir / AnalyticsLog::FileName).size(), 1u);
}

}  // namespace
}  // namespace mm
