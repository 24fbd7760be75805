// The small screens around the HUD in the booted game: the sidebar reward's states and its one reward, the
// rating prompt's stars, its review page and the key it keeps, and recording sharing with its refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/GameDefine.h"
#include "hud/HudFixture.h"
#include "menus/UI_RateUs.h"
#include "menus/UI_Share.h"
#include "menus/UI_Sidebar.h"
#include "platform/TavroTestSdk.h"
#include "shopfloor/PBehaviour.h"

namespace mm {
namespace {

class MinorScreensTest : public test::HudFixture {
protected:
    // The hooks read the members when they are called, not now, so a test can change reviewUrl or
    // openSucceeds after the boot and the next call sees it.
    void SetUp() override {
        HudFixture::SetUp();
        UI_RateUs::reviewPageUrl = [this] { return reviewUrl; };
        UI_RateUs::openReviewPage = [this](const std::string& url) {
            opened.push_back(url);
            return openSucceeds;
        };
        BootToShop();
    }
    // Both static hooks capture this, so they are cleared before the fixture goes; left in place
    // they would point at a destroyed object.
    void TearDown() override {
        UI_RateUs::reviewPageUrl = nullptr;
        UI_RateUs::openReviewPage = nullptr;
        HudFixture::TearDown();
    }
    void Show(E_UiId id) {
        UIManager::Instance()->ShowUI(id);
        Step();
    }
    // Looks through the whole queue for an exact match, so other tips waiting before or after it
    // do not matter.
    bool TipQueued(const std::string& text) const {
        const auto& q = Hud()->TipsQueue();
        return std::find(q.begin(), q.end(), text) != q.end();
    }
    // Needs the booted shop: the player is dereferenced without a check.
    static bool PlayerCanMove() { return GameDefine::p_Control.Get()->CanMove(); }

    std::string reviewUrl = "https://store.example/minimart/review";
    bool openSucceeds = true;
    // Each address handed to the open hook, recorded even when openSucceeds makes that call fail.
    std::vector<std::string> opened;
};

TEST_F(MinorScreensTest, TheSidebarButtonsFollowTheSavedStateAndAStartFromTheSidebar) {
    struct Case {
        int saved;  // -1: nothing saved
        bool fromSidebar;
        bool go, reward, finished;
        int savedAfter;
    };
    // Each row expects exactly one of the three widgets. A saved 1 means the reward is waiting and
    // 2 that it was taken, so the second row moves from nothing saved to 1 just by opening the
    // screen.
    const Case cases[] = {
        {-1, false, true, false, false, -1},  // nothing to take yet, nothing written
        {-1, true, false, true, false, 1},    // the first start from the sidebar may take the reward
        {1, false, false, true, false, 1},   {2, true, false, false, true, 2},  // taken: never back
        {7, false, true, false, false, 7},  // a damaged value counts as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved * 10 + c.fromSidebar);
        // The cases share one save, so the key is set or deleted every time; otherwise the 1
        // written by the second case would leak into later ones.
        if (c.saved < 0) {
            GameTool::DeleteKey(UI_Sidebar::SaveKey);
        } else {
            GameTool::SetInt(UI_Sidebar::SaveKey, c.saved);
        }
        // Set before Show, as the buttons are checked right after the screen opens.
        sdk->enteredFromSidebar = c.fromSidebar;
        Show(E_UiId::Sidebar);
        auto* sidebar = Screen<UI_Sidebar>(E_UiId::Sidebar);
        EXPECT_EQ(Active(sidebar, UI_Sidebar::GoToSidebarButtonName), c.go);
        EXPECT_EQ(Active(sidebar, UI_Sidebar::GetRewardButtonName), c.reward);
        EXPECT_EQ(Active(sidebar, UI_Sidebar::GetFinishName), c.finished);
        // A missing key reads as -1 here, which tells "nothing written" apart from a stored 0.
        EXPECT_EQ(GameTool::HasKey(UI_Sidebar::SaveKey) ? GameTool::GetInt(UI_Sidebar::SaveKey) : -1,
                  c.savedAfter);
        // An open screen holds the player still, and closing it has to give the movement back.
        EXPECT_FALSE(PlayerCanMove());
        ASSERT_TRUE(Press(sidebar, UI_Sidebar::CloseButtonName));
        EXPECT_FALSE(Shown(E_UiId::Sidebar));
        EXPECT_TRUE(PlayerCanMove());
    }
}

TEST_F(MinorScreensTest, TheSidebarRewardIsTakenOnceAndAFailedJumpTellsThePlayerToGoThemselves) {
    sdk->supportsSidebar = true;
    sdk->enteredFromSidebar = true;
    Show(E_UiId::Sidebar);
    auto* sidebar = Screen<UI_Sidebar>(E_UiId::Sidebar);
    // Read once the screen is open, so the difference measured below is the reward alone.
    const float before = DataManager::GetCurrentMoney();
    ASSERT_TRUE(Press(sidebar, UI_Sidebar::GetRewardButtonName));
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), before + UI_Sidebar::RewardMoney);
    EXPECT_EQ(GameTool::GetInt(UI_Sidebar::SaveKey), 2);
    EXPECT_FALSE(Active(sidebar, UI_Sidebar::GetRewardButtonName));
    EXPECT_FALSE(Active(sidebar, UI_Sidebar::GoToSidebarButtonName));
    EXPECT_TRUE(Active(sidebar, UI_Sidebar::GetFinishName));
    // A second call (however it came) grants nothing.
    sidebar->OnGetReward();
    // The button is hidden by now, so the handler was called directly: the refusal has to come
    // from the saved state, not from the button being out of reach.
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), before + UI_Sidebar::RewardMoney);
    ASSERT_TRUE(Press(sidebar, UI_Sidebar::CloseButtonName));

    // A player who has not come from the sidebar goes there: a failed jump keeps the screen and the state.
    GameTool::DeleteKey(UI_Sidebar::SaveKey);
    // With the key deleted and this flag off, the screen is back in the table's first case, where
    // the go button shows.
    sdk->enteredFromSidebar = false;
    sdk->sidebarJumpFails = true;
    Show(E_UiId::Sidebar);
    ASSERT_TRUE(Press(sidebar, UI_Sidebar::GoToSidebarButtonName));
    EXPECT_TRUE(TipQueued("Couldn't open it. Please go there yourself."));
    EXPECT_TRUE(Shown(E_UiId::Sidebar));
    EXPECT_FALSE(GameTool::HasKey(UI_Sidebar::SaveKey));
    // A jump that works closes the screen.
    sdk->sidebarJumpFails = false;
    // The failed jump left the screen open, so the same button can be pressed again without
    // another Show.
    ASSERT_TRUE(Press(sidebar, UI_Sidebar::GoToSidebarButtonName));
    EXPECT_FALSE(Shown(E_UiId::Sidebar));
}

TEST_F(MinorScreensTest, TheRatingPromptOpensTheReviewPageOnlyForFourOrFiveStars) {
    auto* rate = Screen<UI_RateUs>(E_UiId::FeedbackUs);
    ASSERT_NE(rate, nullptr);
    ASSERT_EQ(rate->StarCount(), 5u);
    struct Case {
        int star;
        bool opens;
    };
    // Stars count from 0: 2 is the third star and opens nothing, 3 is the fourth and opens the
    // page.
    for (const Case c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{4, true}}) {
        SCOPED_TRACE(c.star);
        // The key and the list are emptied for each case, so the checks at the end tell of this
        // star alone.
        GameTool::DeleteKey(UI_RateUs::SAVE_DATA_KEY);
        opened.clear();
        Show(E_UiId::FeedbackUs);
        // Both buttons wait while the card opens; then only "next time" shows.
        EXPECT_FALSE(Active(rate, UI_RateUs::OkButtonName));
        EXPECT_FALSE(Active(rate, UI_RateUs::NextTimeButtonName));
        EXPECT_TRUE(rate->IsPlaying());
        // Long enough for the opening animation to end; IsPlaying has to turn false within it.
        StepSeconds(1.1);
        EXPECT_FALSE(rate->IsPlaying());
        EXPECT_FALSE(Active(rate, UI_RateUs::OkButtonName));
        EXPECT_TRUE(Active(rate, UI_RateUs::NextTimeButtonName));

        // The star is taken by its position among the content's children, so their order has to
        // match the rating.
        Transform* star =
            GameTool::FindTheChild(rate->gameObject(), UI_RateUs::StarContentName)->GetChild(c.star);
        ASSERT_TRUE(kit->Click(star->gameObject()));
        std::vector<float> alphas(5, 0.0f);
        // Every star up to the chosen one lights up: choosing 2 gives 1, 1, 1, 0, 0.
        std::fill(alphas.begin(), alphas.begin() + c.star + 1, 1.0f);
        EXPECT_EQ(rate->StarAlphas(), alphas);
        EXPECT_EQ(rate->RateLevel(), c.star);
        EXPECT_TRUE(Active(rate, UI_RateUs::OkButtonName));
        EXPECT_FALSE(Active(rate, UI_RateUs::NextTimeButtonName));

        ASSERT_TRUE(Press(rate, UI_RateUs::OkButtonName));
        EXPECT_FALSE(Shown(E_UiId::FeedbackUs));
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{reviewUrl} : std::vector<std::string>{});
        // A low rating closes the prompt too but leaves no key, so it does not count as rated.
        EXPECT_EQ(UI_RateUs::HasRated(), c.opens);
        EXPECT_EQ(GameTool::HasKey(UI_RateUs::SAVE_DATA_KEY), c.opens);
    }
}

TEST_F(MinorScreensTest, ARatingThatCannotOpenThePageIsNotKeptAndWithoutAnAddressThePromptStaysHidden) {
    auto* rate = Screen<UI_RateUs>(E_UiId::FeedbackUs);
    openSucceeds = false;
    Show(E_UiId::FeedbackUs);
    StepSeconds(1.1);
    // The fifth star, chosen by a direct call instead of a click.
    rate->ChooseStar(4);
    ASSERT_TRUE(Press(rate, UI_RateUs::OkButtonName));
    // The page was tried once; only a successful opening may write the key.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(GameTool::HasKey(UI_RateUs::SAVE_DATA_KEY));
    EXPECT_TRUE(TipQueued("Couldn't open it. Please go there yourself."));

    reviewUrl.clear();
    // Counted before the refused show, since a prompt that stays hidden must not be reported as a
    // screen either.
    const std::size_t reports = Tracked("UI").size();
    UIManager::Instance()->ShowUI(E_UiId::FeedbackUs);
    Step();
    EXPECT_FALSE(Shown(E_UiId::FeedbackUs));
    EXPECT_FALSE(rate->gameObject()->activeSelf());
    EXPECT_EQ(Tracked("UI").size(), reports);
}

TEST_F(MinorScreensTest, SharingARecordingRefusesWhatTheChannelCannotShareAndClosesOnceShared) {
    auto* share = Screen<UI_Share>(E_UiId::Share);
    ASSERT_NE(share, nullptr);
    Show(E_UiId::Share);
    EXPECT_FALSE(PlayerCanMove());

    struct Refusal {
        float seconds;
        const char* tip;
    };
    // Sharing is off for both refusals, so the length alone picks the tip: 2.9 is too short, while
    // exactly 3.0 passes that check and meets the missing recording. The length is therefore
    // tested first.
    sdk->canShareRecord = false;
    for (const Refusal r : {Refusal{2.9f, "Only recordings longer than 3 seconds can be shared."},
                            Refusal{3.0f, "There is no recording to share."}}) {
        SCOPED_TRACE(r.seconds);
        sdk->recordDuration = r.seconds;
        ASSERT_TRUE(Press(share, UI_Share::ShareButtonName));
        EXPECT_TRUE(TipQueued(r.tip));
        EXPECT_EQ(sdk->CallCount("ShareRecord"), 0);
        EXPECT_TRUE(Shown(E_UiId::Share));
    }

    // The duration is still 3.0 from the last refusal, so the length check passes from here on.
    sdk->canShareRecord = true;
    sdk->shareOutcome = TavroTestSdk::ShareOutcome::Fail;
    ASSERT_TRUE(Press(share, UI_Share::ShareButtonName));
    EXPECT_TRUE(TipQueued("Sharing the recording failed."));
    EXPECT_TRUE(Shown(E_UiId::Share));
    // After a failure the recording is not cleared and the screen stays open, which lets the next
    // press try again.
    EXPECT_EQ(sdk->CallCount("ClearRecord"), 0);

    sdk->shareOutcome = TavroTestSdk::ShareOutcome::Success;
    ASSERT_TRUE(Press(share, UI_Share::ShareButtonName));
    EXPECT_EQ(sdk->sharedTitle, "rodora");
    EXPECT_EQ(sdk->sharedTopics, std::vector<std::string>{"Dovrel"});
    EXPECT_TRUE(TipQueued("Recording shared!"));
    // The recording is cleared once, after the share succeeded.
    EXPECT_EQ(sdk->CallCount("ClearRecord"), 1);
    EXPECT_FALSE(Shown(E_UiId::Share));
    EXPECT_TRUE(PlayerCanMove());

    // Cancel closes without sharing.
    Show(E_UiId::Share);
    ASSERT_TRUE(Press(share, UI_Share::CancelButtonName));
    EXPECT_FALSE(Shown(E_UiId::Share));
    // The two calls are the failed share and the successful one; neither the refusals nor the
    // cancel reached the channel.
    EXPECT_EQ(sdk->CallCount("ShareRecord"), 2);
}

}  // namespace
}  // namespace mm
