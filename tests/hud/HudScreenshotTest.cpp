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
#include "hud/HudFixture.h"

namespace mm {
namespace {

struct Shot {
    const char* locale;
    glm::ivec2 size;
};
void PrintTo(const Shot& shot, std::ostream* os) {
    *os << shot.locale << ' ' << shot.size.x << 'x' << shot.size.y;
}

class HudScreenshotTest : public test::HudFixture, public ::testing::WithParamInterface<Shot> {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run)";
        HudFixture::SetUp();
        // The game's language, as the settings screen would have saved it.
        GameTool::SetString(LocalizationManager::UseLanguageNameKey, GetParam().locale);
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
        renderer.reset();
        window.reset();
        if (kit) HudFixture::TearDown();
    }
    // Renders the current frame and writes it; answers the pixel `below` canvas units under the middle of
    // the screen (the canvas is 1920 x 1080 units, scaled to the window by the root of width and height).
    glm::ivec3 Save(const std::string& name, float below = 0.0f) {
        renderer->Render(window->pixelSize());
        const std::string path = std::string(MINIMART_TEST_BINARY_DIR) + "/hud-" + name + "-" + GetParam().locale +
                                 "-" + std::to_string(GetParam().size.x) + "x" + std::to_string(GetParam().size.y) +
                                 ".png";
        EXPECT_TRUE(renderer->SaveScreenshot(path)) << path;
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 3);
        if (!pixels) return {-1, -1, -1};
        const float scale = std::sqrt(static_cast<float>(w) / 1920.0f * static_cast<float>(h) / 1080.0f);
        const int y = std::clamp(h / 2 + static_cast<int>(below * scale), 0, h - 1);
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + w / 2) * 3;
        const glm::ivec3 middle(p[0], p[1], p[2]);
        stbi_image_free(pixels);
        return middle;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<render::Renderer> renderer;
};

// The paper of the cards: light and warm.
bool IsPaper(glm::ivec3 c) {
    return c.r > 225 && c.g > 215 && c.b > 195;
}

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
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             std::string name = std::string(info.param.locale) + "_" +
                                                std::to_string(info.param.size.x) + "x" +
                                                std::to_string(info.param.size.y);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace mm
