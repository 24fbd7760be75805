// The tutorial screen and its step menus in the booted game: which menu shows, when the tips leave, the
// close button, and the counter mission's count.

#include <gtest/gtest.h>

#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "host/anim/Animation.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "progression/CounterMissionTutorial.h"
#include "shopfloor/PMoveAndView.h"
#include "tutorial/TutorialFixture.h"

namespace mm::test {
namespace {

// Checks the tutorial screen and its step menus: when the tips must leave, how they go and come
// back, what the close button does and how the counter mission counts. The tests set the player's
// state, the clock or the step, then either ask the screen directly or let game time pass so that
// its own checks react. Menus are looked up by their step, so one that is not on screen can be
// examined as well.
class TutorialOverlayTest : public TutorialFixture {
protected:
    // Null both when the step has no menu and when its menu is of another type, so callers assert
    // the result before using it.
    CounterMissionTutorial* Mission(S step) { return dynamic_cast<CounterMissionTutorial*>(MenuOf(step)); }
};

TEST_F(TutorialOverlayTest, TipsLeaveWhileSettlingBeforeOpeningAndWhilePausedForTheShop) {
    BootAt("9");
    NormalTutorialMenu* shopMenu = MenuOf(S::许可证);  // leaves while the shop screen holds the clock
    ASSERT_NE(shopMenu, nullptr);
    ASSERT_TRUE(shopMenu->NeedHideOnShopMenu());
    NormalTutorialMenu* open = MenuOf(S::引导开店);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(Overlay()->OnShowMenu(), open);

    struct Row {
        const char* what;
        bool settling;
        int requestStep;  // 0: stay
        bool dayStarted;
        bool paused;
        const NormalTutorialMenu* menu;
        bool leave;
    };
    // The rows run in order on one game: the step stays at 16 once the third row has requested it,
    // and the last three rows rely on that.
    const Row rows[] = {
        {"step 9, the shop not yet open", false, 0, false, false, open, false},
        {"settling a payment", true, 0, false, false, open, true},
        {"step 16, the day not yet started", false, 16, false, false, open, true},
        {"step 16, the day started", false, 0, true, false, open, false},
        {"paused, a menu that stays", false, 0, true, true, open, false},
        {"paused, a menu that leaves for the shop", false, 0, true, true, shopMenu, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.requestStep) {
            // 16 can be requested straight from 9 because the setter takes that step from
            // anywhere, so the steps between need not be played.
            ASSERT_TRUE(Tutorial().SetTutorialStep(static_cast<S>(r.requestStep)));
        }
        if (r.dayStarted) Clock().DayStart();
        Clock().SetIsPause(r.paused);
        // Set in each row, so the settling of the second row does not carry over into the third.
        Player().currentState = r.settling ? E_PlayerState::结算 : E_PlayerState::空手;
        // The menu is passed in and no time passes between rows, so this tests the rule itself,
        // also for a menu whose step is not being played.
        EXPECT_EQ(UI_Tutorial::TipsMustLeave(*r.menu), r.leave);
    }
    // The pause ends first, which leaves the day's end as the one reason for the last answer.
    Clock().SetIsPause(false);
    RunTheDayToItsEnd();
    EXPECT_TRUE(UI_Tutorial::TipsMustLeave(*open)) << "the day ended at step 16";
}

TEST_F(TutorialOverlayTest, TheTipsStayAfterTheDaysEndWhileWaitingForTheGoods) {
    BootAt("14");
    NormalTutorialMenu* delivery = MenuOf(S::商品派送);
    ASSERT_EQ(Overlay()->OnShowMenu(), delivery);
    // The same day's end sends the tips away at step 16; at step 14 they must stay.
    RunTheDayToItsEnd();
    EXPECT_FALSE(UI_Tutorial::TipsMustLeave(*delivery));
    // The checks slide the strip out and back in as the player settles and finishes.
    Player().currentState = E_PlayerState::结算;
    // Nothing calls JudgeShowTips here, so the screen has to notice the new state by itself within
    // this time.
    StepSeconds(0.4);
    EXPECT_TRUE(delivery->OnHide);
    Player().currentState = E_PlayerState::空手;
    StepSeconds(0.4);
    EXPECT_FALSE(delivery->OnHide);
    EXPECT_TRUE(delivery->gameObject()->activeSelf());
}

TEST_F(TutorialOverlayTest, TheWelcomeHidesWholeAndItsButtonMovesOn) {
    BootAt(std::nullopt);
    NormalTutorialMenu* welcome = MenuOf(S::介绍游戏);
    ASSERT_EQ(Overlay()->OnShowMenu(), welcome);
    EXPECT_TRUE(welcome->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Shown(E_UiId::ScreenControl));
    EXPECT_FALSE(Player().CanMove());

    // Without a tip strip, sending the tips away hides the whole menu: it stays hidden while the reason
    // holds and comes back once it is gone.
    Player().currentState = E_PlayerState::结算;
    Overlay()->JudgeShowTips();
    EXPECT_FALSE(welcome->gameObject()->activeSelf());
    // A second check under the same reason must not switch the menu back on.
    Overlay()->JudgeShowTips();
    EXPECT_FALSE(welcome->gameObject()->activeSelf());
    Player().currentState = E_PlayerState::空手;
    Overlay()->JudgeShowTips();
    EXPECT_TRUE(welcome->gameObject()->activeSelf());

    ASSERT_NE(welcome->backBtn.Get(), nullptr);
    StepSeconds(1.0);  // the card has popped open
    ASSERT_TRUE(kit->Click(welcome->backBtn.Get()->gameObject()));
    EXPECT_EQ(Tutorial().TutorialStep(), S::弹窗引导);
    EXPECT_TRUE(Player().MyLeg()->canMove);
    // The step changes with the click, but the menu on show follows later, so the test waits up to
    // 2 seconds. The saved step is read only after that wait.
    ASSERT_TRUE(
        StepUntil([this] { return Overlay() && Overlay()->OnShowMenu() == MenuOf(S::弹窗引导); }, 2.0));
    EXPECT_EQ(SavedStep(), "2");
}

TEST_F(TutorialOverlayTest, ACloseButtonWithoutANextStepChangesNothing) {
    BootAt("3");
    NormalTutorialMenu* look = MenuOf(S::视角控制);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->enterTutorialState, S::NULL_);
    // Calls the handler directly, so the test needs no button on this menu.
    look->OnBtnCloseTheMenu();
    EXPECT_EQ(Tutorial().TutorialStep(), S::视角控制);
}

TEST_F(TutorialOverlayTest, TheCounterMissionResumesFromItsSavedCountAndMovesOnWhenDone) {
    // Written before the boot, so the missions find the count when they load. Both missions read
    // this one key, which is why each starts at 3.
    GameTool::SetInt(CounterMissionTutorial::SAVE_DATA_KEY_NAME, 3);
    BootAt("16");
    CounterMissionTutorial* mission = Mission(S::结账五次);
    CounterMissionTutorial* first = Mission(S::收银台);
    ASSERT_NE(mission, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mission->Counter(), 3);
    EXPECT_EQ(mission->needCustomer, 5);

    EventDispatcher::TriggerEvent(E_MessageType::顾客结账完毕);
    // Checked without stepping, as the event is handled within the trigger call. The new count is
    // saved at once too, so a restart would resume from 4.
    EXPECT_EQ(mission->Counter(), 4);
    EXPECT_EQ(GameTool::GetInt(CounterMissionTutorial::SAVE_DATA_KEY_NAME), 4);
    EXPECT_EQ(first->Counter(), 3) << "a checkout counts for the mission of the step being played only";

    Player().currentState = E_PlayerState::收银;
    StepSeconds(0.5);
    ASSERT_NE(mission->missionText.Get(), nullptr);
    EXPECT_NE(mission->missionText.Get()->text().find("\n4/5"), std::string::npos);

    // The second checkout makes 5 of 5. Measured from here, the mission is still open after 0.5
    // seconds and complete after 1.2.
    EventDispatcher::TriggerEvent(E_MessageType::顾客结账完毕);
    StepSeconds(0.5);
    EXPECT_NE(mission->missionText.Get()->text().find("5/5"), std::string::npos);
    EXPECT_FALSE(mission->Completed()) << "the final count shows for a second first";
    StepSeconds(0.7);
    EXPECT_TRUE(mission->Completed());
    EXPECT_TRUE(
        mission->gameObject()->GetComponent<Animation>()->IsPlaying(CounterMissionTutorial::CompleteClip));
    // Completion removes the saved count, so the finished 5 is not there for a later load.
    EXPECT_FALSE(GameTool::HasKey(CounterMissionTutorial::SAVE_DATA_KEY_NAME));
    // Completing the mission does not change the step yet: the clip is still playing, and the next
    // step follows within another 2.1 seconds.
    EXPECT_EQ(Tutorial().TutorialStep(), S::结账五次);
    StepSeconds(2.1);
    EXPECT_EQ(Tutorial().TutorialStep(), S::许可证);
}

}  // namespace
}  // namespace mm::test
