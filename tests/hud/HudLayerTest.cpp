// The heads-up display kept in its cached layer (redrawn only where it changed, blended over the frame)
// against the same frame with every widget drawn onto it, in the booted shop by the real renderer in a hidden
// window: the pictures must agree to the rounding of a colour step while the display changes (money, a tip, a
// card opening and closing), and a frame in which nothing changed redraws nothing of the layer. Skipped
// without a display (run under xvfb-run).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "framework/EventDispatcher.h"
#include "host/render/Bitmap.h"
#include "host/render/Renderer.h"
#include "host/window/Window.h"
#include "hud/ScreenshotFixture.h"

namespace mm {
namespace {

using test::Shot;

struct Difference {
    long pixels = 0;     // pixels whose colour differs at all
    long beyondOne = 0;  // ... by more than one step in some channel
    int most = 0;        // the largest difference of a channel
};

Difference Compare(const render::Bitmap& a, const render::Bitmap& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height) {
        d.most = 255;
        return d;
    }
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c)
            most = std::max(most,
                            std::abs(static_cast<int>(a.pixels[i + c]) - static_cast<int>(b.pixels[i + c])));
        d.pixels += most > 0;
        d.beyondOne += most > 1;
        d.most = std::max(d.most, most);
    }
    return d;
}

class HudLayerTest : public test::ScreenshotFixture {
protected:
    HudLayerTest() : ScreenshotFixture("hudlayer") {}

    render::Bitmap Frame(bool layered) {
        renderer->SetUiLayer(layered);
        renderer->Render(window->pixelSize());
        return renderer->ReadPixels();
    }
    long ScreenPixels() const {
        return static_cast<long>(window->pixelSize().x) * static_cast<long>(window->pixelSize().y);
    }
    // The frame as it stands drawn both ways (the layered one last, so its layer is brought up to date
    // from whatever it held before), compared.
    void ExpectTheSamePicture(const std::string& what) {
        const render::Bitmap direct = Frame(false);
        const render::Bitmap layered = Frame(true);
        const Difference d = Compare(direct, layered);
        EXPECT_LE(d.most, 2) << what << ": " << d.pixels << " pixels differ";
        EXPECT_LT(d.beyondOne, ScreenPixels() / 1000) << what;
    }
};

TEST_P(HudLayerTest, TheCachedLayerPaintsWhatDrawingEveryWidgetPaints) {
    BootToShop();
    // Lamp light baked between the two draws would change the scene under the display.
    renderer->SetLightBaking(false);
    StepSeconds(2.0);
    ExpectTheSamePicture("the shop");

    // Nothing changed: the layer is only blended.
    Frame(true);
    EXPECT_EQ(renderer->stats().uiLayerPixels, 0);

    // Money coming in and a tip: only around what changed is redrawn.
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string("tips.货物到达"));
    DataManager::AddMoney(12.5f, "test", "");
    StepSeconds(0.6);
    Frame(false);
    Frame(true);
    EXPECT_GT(renderer->stats().uiLayerPixels, 0);
    EXPECT_LT(renderer->stats().uiLayerPixels, ScreenPixels() / 2);
    DataManager::AddMoney(7.25f, "test", "");
    StepSeconds(0.2);
    ExpectTheSamePicture("more money with the tip showing");

    // A card over a dimmed screen, then gone again.
    DataManager::AddExp(16);
    StepSeconds(1.0);
    ASSERT_TRUE(Shown(E_UiId::LevelUp));
    ExpectTheSamePicture("the level-up card");
    ASSERT_TRUE(Press(LevelUp(), UI_LevelUp::OkButtonName));
    StepSeconds(1.0);
    ExpectTheSamePicture("the card closed");
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudLayerTest,
                         ::testing::Values(Shot{"en", {1280, 720}}, Shot{"zh-Hans", {720, 1280}}),
                         test::ShotName);

}  // namespace
}  // namespace mm
