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
#include "hud/HudFixture.h"
#include "menus/DebugConsole.h"
#include "menus/UI_RateUs.h"
#include "menus/UI_Setting.h"

namespace mm {
namespace {

struct Shot {
    const char* locale;
    glm::ivec2 size;
};
void PrintTo(const Shot& shot, std::ostream* os) {
    *os << shot.locale << ' ' << shot.size.x << 'x' << shot.size.y;
}

class SettingsScreenshotTest : public test::HudFixture, public ::testing::WithParamInterface<Shot> {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run)";
        HudFixture::SetUp();
        GameTool::SetString(LocalizationManager::UseLanguageNameKey, GetParam().locale);
        UI_RateUs::reviewPageUrl = [] { return std::string("https://store.example/minimart"); };
        WindowOptions options;
        options.width = GetParam().size.x;
        options.height = GetParam().size.y;
        options.hidden = true;
        window = Window::Open(options);
        if (!window) GTEST_SKIP() << "no window: " << Window::lastError();
        renderer = std::make_unique<render::Renderer>();
        ASSERT_TRUE(renderer->Init(window->isGles()));
        Input::SetScreenSize(glm::vec2(window->pixelSize()));
    }
    void TearDown() override {
        DebugConsole::SetShown(false);
        UI_RateUs::reviewPageUrl = nullptr;
        renderer.reset();
        window.reset();
        if (kit) HudFixture::TearDown();
    }
    // Renders the frame, writes it and answers the pixel at (right, below) canvas units from the middle of
    // the screen (the canvas is 1920 x 1080 units, scaled to the window by the root of width and height).
    glm::ivec3 Save(const std::string& name, glm::vec2 offset) {
        renderer->Render(window->pixelSize());
        const std::string path = std::string(MINIMART_TEST_BINARY_DIR) + "/settings-" + name + "-" +
                                 GetParam().locale + "-" + std::to_string(GetParam().size.x) + "x" +
                                 std::to_string(GetParam().size.y) + ".png";
        EXPECT_TRUE(renderer->SaveScreenshot(path)) << path;
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 3);
        if (!pixels) return {-1, -1, -1};
        const float scale = std::sqrt(static_cast<float>(w) / 1920.0f * static_cast<float>(h) / 1080.0f);
        const int x = std::clamp(w / 2 + static_cast<int>(offset.x * scale), 0, w - 1);
        const int y = std::clamp(h / 2 + static_cast<int>(offset.y * scale), 0, h - 1);
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + x) * 3;
        const glm::ivec3 pixel(p[0], p[1], p[2]);
        stbi_image_free(pixels);
        return pixel;
    }
    void ShowFor(E_UiId id, double seconds) {
        UIManager::Instance()->ShowUI(id);
        StepSeconds(seconds);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<render::Renderer> renderer;
};

bool IsPaper(glm::ivec3 c) {
    return c.r > 225 && c.g > 215 && c.b > 195;
}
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
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             std::string name = std::string(info.param.locale) + "_" +
                                                std::to_string(info.param.size.x) + "x" +
                                                std::to_string(info.param.size.y);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace mm
