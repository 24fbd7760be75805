#pragma once
// The booted game drawn by the real renderer in a hidden window of one locale and size, for the screenshot
// tests of the screens: each shot is written as a PNG next to the test binary for a person to look at, and a
// pixel of it is answered for the test to check. Skipped without a display (run under xvfb-run).

#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "host/Input.h"
#include "host/render/Renderer.h"
#include "host/window/Window.h"
#include "hud/HudFixture.h"

namespace mm::test {

struct Shot {
    const char* locale;
    glm::ivec2 size;
};
inline void PrintTo(const Shot& shot, std::ostream* os) {
    *os << shot.locale << ' ' << shot.size.x << 'x' << shot.size.y;
}
// "zh_Hans_720x1280": a shot's name as a test name.
inline std::string ShotName(const ::testing::TestParamInfo<Shot>& info) {
    std::string name = std::string(info.param.locale) + "_" + std::to_string(info.param.size.x) + "x" +
                       std::to_string(info.param.size.y);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// The paper of the cards: light and warm.
inline bool IsPaper(glm::ivec3 c) {
    return c.r > 225 && c.g > 215 && c.b > 195;
}

class ScreenshotFixture : public HudFixture, public ::testing::WithParamInterface<Shot> {
protected:
    // `prefix` starts the written files' names ("hud" → hud-levelup-en-1280x720.png).
    explicit ScreenshotFixture(std::string prefix) : prefix_(std::move(prefix)) {}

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
    // Renders the frame, writes it and answers the pixel at (right, below) canvas units from the middle of
    // the screen (the canvas is 1920 x 1080 units, scaled to the window by the root of width and height).
    glm::ivec3 Save(const std::string& name, glm::vec2 offset = {0.0f, 0.0f}) {
        renderer->Render(window->pixelSize());
        const std::string path = std::string(MINIMART_TEST_BINARY_DIR) + "/" + prefix_ + "-" + name + "-" +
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

    std::unique_ptr<Window> window;
    std::unique_ptr<render::Renderer> renderer;

private:
    std::string prefix_;
};

}  // namespace mm::test
