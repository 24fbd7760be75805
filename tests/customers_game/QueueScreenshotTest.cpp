// Four customers queueing at the counter of the stocked shop, drawn by the real renderer in a hidden window
// with the player standing beside the queue and facing it; written as PNGs next to the test binary for a
// person to look at. Skipped without a display (run under xvfb-run).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "customers/Npc_InShop.h"
#include "data/GameDefine.h"
#include "data/ItemData.h"
#include "data/TimeMangaer.h"
#include "data/UnlockData.h"
#include "host/Input.h"
#include "host/Transform.h"
#include "host/render/Renderer.h"
#include "host/tween/Easing.h"
#include "host/window/Window.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/StorageType.h"
#include "startup/ShopGameFixture.h"

namespace mm::test {
namespace {

class QueueScreenshotTest : public ShopGameFixture, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run)";
        ShopGameFixture::SetUp();
        WindowOptions options;
        options.width = GetParam().x;
        options.height = GetParam().y;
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
        Input::Clear();
        if (engine) ShopGameFixture::TearDown();
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<render::Renderer> renderer;
};

TEST_P(QueueScreenshotTest, FourCustomersQueueAtTheCounter) {
    BootToShop();
    // The second counter licence: room for six customers, enough to fill the four places.
    for (int id = 0; id < UnlockData::ItemCount(); ++id)
        if (UnlockData::ReadInfo(id, "type") == UnlockData::MoneytableType &&
            UnlockData::ReadInt(id, "level") == 2)
            UnlockData::UnlockLicence(id, UnlockData::MoneytableType);
    ASSERT_GE(UnlockData::LevelOnThisTime(UnlockData::MoneytableType), 2);
    StockRacks(3);
    ShopManager* shop = ShopManager::Instance();
    shop->SetActive(true);
    ASSERT_TRUE(TimeMangaer::Instance()->DayStart());  // as the door sign does: the morning prompt goes
    // Nobody takes the payments: the queue fills up to its four places.
    ASSERT_TRUE(StepUntil(
        [&] { return static_cast<int>(shop->usedPaymentList.size()) == ShopManager::QueuePlaces; }, 400.0));
    // Let the last one walk up to its place.
    StepUntil([] { return false; }, 6.0);

    // Beside the middle of the queue, on the shop's side of it, facing it.
    const glm::vec3 first = shop->GetPaymentPosition(0);
    const glm::vec3 last = shop->GetPaymentPosition(ShopManager::QueuePlaces - 1);
    const glm::vec3 middle = (first + last) * 0.5f;
    const glm::vec3 along = glm::normalize(glm::vec3(last.x - first.x, 0.0f, last.z - first.z));
    glm::vec3 side{-along.z, 0.0f, along.x};
    const glm::vec3 shopMiddle{6.0f, 0.0f, 6.0f};
    if (glm::dot(shopMiddle - middle, side) < 0.0f) side = -side;
    PBehaviour* player = GameDefine::p_Control.Get();
    ASSERT_NE(player, nullptr);
    player->transform()->SetPosition(middle + side * 3.2f - along * 0.6f + glm::vec3(0.0f, 0.05f, 0.0f));
    Step(2);
    player->GoToLookAtPos(middle + glm::vec3(0.0f, 0.9f, 0.0f), 0.2f, Ease::Linear, {});
    StepUntil([] { return false; }, 1.0);

    int queued = 0;
    for (const Handle<Component>& h : shop->usedPaymentList)
        if (dynamic_cast<Npc_InShop*>(h.Get())) ++queued;
    EXPECT_EQ(queued, ShopManager::QueuePlaces);
    renderer->Render(window->pixelSize());
    const std::string path = std::string(MINIMART_TEST_BINARY_DIR) + "/queue-of-four-" +
                             std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y) + ".png";
    EXPECT_TRUE(renderer->SaveScreenshot(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(Windows, QueueScreenshotTest, ::testing::Values(glm::ivec2{1280, 720}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace mm::test
