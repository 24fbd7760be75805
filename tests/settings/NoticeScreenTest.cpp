// The unlock notices, generic screens with the ids the canvas data gives them: shown by id over the HUD,
// their back button held back for three seconds after every show, closing with it.

#include <gtest/gtest.h>

#include "hud/HudFixture.h"
#include "menus/UI_Simple.h"

namespace mm {
namespace {

class NoticeScreenTest : public test::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        BootToShop();
    }
};

TEST_F(NoticeScreenTest, EachNoticeShowsByIdOverTheHudAndItsBackButtonWaitsThreeSeconds) {
    for (const E_UiId id : {E_UiId::StorgUnlock, E_UiId::CounterUpGradeUnlock}) {
        SCOPED_TRACE(UiIdName(id));
        auto* notice = Screen<UI_Simple>(id);
        ASSERT_NE(notice, nullptr);
        UIManager::Instance()->ShowUI(id);
        Step();
        EXPECT_TRUE(Shown(id));
        // Kept on top, it leaves the HUD shown.
        EXPECT_TRUE(Shown(E_UiId::HUD));
        EXPECT_FALSE(Active(notice, UI_Simple::BackButtonName));
        EXPECT_FALSE(Press(notice, UI_Simple::BackButtonName));

        StepSeconds(UI_Simple::BackButtonDelay - 0.25);
        EXPECT_FALSE(Active(notice, UI_Simple::BackButtonName));
        StepSeconds(0.5);
        EXPECT_TRUE(Active(notice, UI_Simple::BackButtonName));

        ASSERT_TRUE(Press(notice, UI_Simple::BackButtonName));
        Step();
        EXPECT_FALSE(Shown(id));
        EXPECT_TRUE(Shown(E_UiId::HUD));
    }
}

TEST_F(NoticeScreenTest, ShowingAgainRestartsTheWaitAndAnEarlyHideCancelsIt) {
    auto* notice = Screen<UI_Simple>(E_UiId::StorgUnlock);
    ASSERT_NE(notice, nullptr);
    UIManager& screens = *UIManager::Instance();

    // Hidden before the delay ran out: the next show waits the full three seconds again.
    screens.ShowUI(E_UiId::StorgUnlock);
    StepSeconds(2.0);
    screens.HideSingleUI(E_UiId::StorgUnlock);
    StepSeconds(2.0);
    screens.ShowUI(E_UiId::StorgUnlock);
    StepSeconds(2.0);
    EXPECT_FALSE(Active(notice, UI_Simple::BackButtonName));
    StepSeconds(1.5);
    EXPECT_TRUE(Active(notice, UI_Simple::BackButtonName));
}

}  // namespace
}  // namespace mm
