// The level-up and settlement screens drawn by the real renderer in a hidden window, in English and in
// Simplified Chinese, written as PNGs next to the test binary for a person to look at; the pixels are
// checked for the card in the middle of the screen. Skipped without a display (run under xvfb-run).

#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "framework/EventDispatcher.h"
#include "framework/LocalizationManager.h"
#include "host/render/Renderer.h"
#include "host/window/Window.h"
#include "hud/ScreenshotFixture.h"

namespace mm {
namespace {

class HudScreenshotTest : public test::ScreenshotFixture {
protected:
    HudScreenshotTest() : ScreenshotFixture("hud") {}
    // Answers the pixel `below` canvas units under the middle of the screen.
    glm::ivec3 Save(const std::string& name, float below = 0.0f) {
        return ScreenshotFixture::Save(name, {0.0f, below});
    }
};

using test::IsPaper;
using test::Shot;

TEST_P(HudScreenshotTest, TheLevelUpAndSettlementCardsAreDrawnInTheMiddle) {
    BootToShop();
    StepSeconds(2.0);
    Save("shop");
    // A tip showing and money coming in.
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string("tips.货物到达"));
    DataManager::AddMoney(12.5f, "test", "");
    StepSeconds(0.6);
    Save("tip");
    StepSeconds(3.0);

    DataManager::AddExp(16);  // two levels: three rows
    StepSeconds(1.0);
    ASSERT_TRUE(Shown(E_UiId::LevelUp));
    // The card's lower margin, under its button.
    EXPECT_TRUE(IsPaper(Save("levelup", 380.0f)));
    ASSERT_TRUE(Press(LevelUp(), UI_LevelUp::OkButtonName));

    GameTool::SetInt(DataManager::NumCustomersKey, 14);
    GameTool::SetFloat(DataManager::IncomeKey, 186.4f);
    GameTool::SetFloat(DataManager::CostByProductKey, -96.0f);
    GameTool::SetFloat(DataManager::CostByOtherKey, -12.5f);
    RunTheDayToItsEnd();
    StepSeconds(1.0);
    Save("dayend");
    ASSERT_TRUE(Press(Hud(), UI_Hud::NextDayButtonName));
    ASSERT_TRUE(StepUntil([] { return Settle()->IsCounted(); }, 10.0));
    StepSeconds(0.5);
    EXPECT_TRUE(IsPaper(Save("settle", 370.0f)));
}

INSTANTIATE_TEST_SUITE_P(Locales, HudScreenshotTest,
                         ::testing::Values(Shot{"en", {1280, 720}}, Shot{"zh-Hans", {720, 1280}},
                                           Shot{"zh-Hans", {1280, 720}}, Shot{"en", {720, 1280}}),
                         test::ShotName);

}  // namespace
}  // namespace mm
