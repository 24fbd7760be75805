// The settings screen, the debug console over the shop, the unlock notices and the small screens drawn by the
// real renderer in a hidden window, in English and Traditional Chinese, landscape and portrait, written as
// PNGs next to the test binary for a person to look at; the pixels are checked for the card (or the
// console's dark panel) where it belongs. Skipped without a display (run under xvfb-run).

#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "framework/LocalizationManager.h"
#include "host/render/Renderer.h"
#include "host/window/Window.h"
#include "hud/ScreenshotFixture.h"
#include "menus/DebugConsole.h"
#include "menus/UI_RateUs.h"
#include "menus/UI_Setting.h"

namespace mm {
namespace {

class SettingsScreenshotTest : public test::ScreenshotFixture {
protected:
    SettingsScreenshotTest() : ScreenshotFixture("settings") {}
    void SetUp() override {
        ScreenshotFixture::SetUp();
        UI_RateUs::reviewPageUrl = [] { return std::string("https://store.example/minimart"); };
    }
    void TearDown() override {
        DebugConsole::SetShown(false);
        UI_RateUs::reviewPageUrl = nullptr;
        ScreenshotFixture::TearDown();
    }
    void ShowFor(E_UiId id, double seconds) {
        UIManager::Instance()->ShowUI(id);
        StepSeconds(seconds);
    }
};

using test::IsPaper;
using test::Shot;
bool IsDark(glm::ivec3 c) {
    return c.r < 80 && c.g < 80 && c.b < 80;
}

TEST_P(SettingsScreenshotTest, TheSettingsTheConsoleAndTheSmallScreensAreDrawnWhereTheyBelong) {
    BootToShop();
    StepSeconds(1.0);
    ASSERT_TRUE(Press(Hud(), UI_Hud::SettingButtonName));
    StepSeconds(0.5);
    // The card's lower margin, between the last row and the version line.
    EXPECT_TRUE(IsPaper(Save("settings", {0.0f, 400.0f})));

    ASSERT_TRUE(Press(Screen<BaseUI>(E_UiId::Setting), UI_Setting::DebugToggleName));
    ASSERT_TRUE(Press(Screen<BaseUI>(E_UiId::Setting), UI_Setting::BackButtonName));
    Log::Warning("货物物流：示例警告");
    Log::Error("示例错误");
    StepSeconds(0.5);
    // The console's panel at the left of the screen.
    const float left = -static_cast<float>(GetParam().size.x) / 2.0f /
                           std::sqrt(static_cast<float>(GetParam().size.x) / 1920.0f *
                                     static_cast<float>(GetParam().size.y) / 1080.0f) +
                       200.0f;
    EXPECT_TRUE(IsDark(Save("console", {left, 200.0f})));
    DebugConsole::SetShown(false);

    struct Card {
        E_UiId id;
        const char* name;
        float below;  // a paper pixel of the card's face
    };
    for (const Card& c : {Card{E_UiId::StorgUnlock, "storgunlock", 130.0f},
                          Card{E_UiId::CounterUpGradeUnlock, "counterunlock", 130.0f},
                          Card{E_UiId::FeedbackUs, "rateus", 150.0f},
                          Card{E_UiId::Sidebar, "sidebar", 150.0f}, Card{E_UiId::Share, "share", 100.0f}}) {
        SCOPED_TRACE(c.name);
        ShowFor(c.id, 3.5);
        EXPECT_TRUE(IsPaper(Save(c.name, {0.0f, c.below})));
        UIManager::Instance()->HideSingleUI(c.id);
        Step();
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, SettingsScreenshotTest,
                         ::testing::Values(Shot{"en", {1280, 720}}, Shot{"zh-Hant", {720, 1280}},
                                           Shot{"zh-Hant", {1280, 720}}, Shot{"zh-Hans", {720, 1280}}),
                         test::ShotName);

}  // namespace
}  // namespace mm
