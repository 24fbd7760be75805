// The entry and loading screens on portrait and small windows: what the player must see stays inside the
// screen.

#include <gtest/gtest.h>

#include <string>

#include "host/Input.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"
#include "host/ui/UiTestKit.h"
#include "startup/StartupFixture.h"

namespace mm {
namespace {

using content::EntryScene;
using content::LoadingScene;

class NarrowScreenTest : public test::StartupFixture {
protected:
    void TearDown() override {
        // Input holds the screen size apart from the engine, so a size set by a test would still
        // apply to the next one.
        Input::SetScreenSize({1280.0f, 720.0f});
        StartupFixture::TearDown();
    }

    // The widget's rectangle in screen pixels lies inside the screen.
    static void ExpectInside(const std::string& path, glm::vec2 screen) {
        const GameObject* g = ui::UiTestKit::Find(path);
        // A failed ASSERT returns from this helper only; the test goes on with its next widget.
        ASSERT_NE(g, nullptr) << path;
        ui::UiSystem::Get().Refresh();
        const ui::Rect r = g->GetComponent<ui::RectTransform>()->ScreenRect();
        EXPECT_GE(r.xMin(), 0.0f) << path;
        EXPECT_LE(r.xMax(), screen.x) << path;
        EXPECT_GE(r.yMin(), 0.0f) << path;
        EXPECT_LE(r.yMax(), screen.y) << path;
        // Being inside is not enough, since a widget shrunk to nothing would pass: on a 720 pixel
        // wide screen it must exceed 144.
        EXPECT_GT(r.width, screen.x * 0.2f) << path << " is still large enough to read";
    }
};

TEST_F(NarrowScreenTest, TheTitleTheStatusCardAndTheLoadingBarStayInsidePortraitAndSmallWindows) {
    const glm::vec2 sizes[] = {{720.0f, 1280.0f}, {800.0f, 480.0f}, {1280.0f, 720.0f}, {1080.0f, 2400.0f}};
    for (const glm::vec2 size : sizes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        // gtest has already run SetUp once, so each round closes that game before it opens a new
        // one, and gtest's own TearDown closes the last. The size is set after this pair because
        // TearDown resets it, and before Boot opens the entry screen.
        TearDown();
        SetUp();
        Input::SetScreenSize(size);
        Boot();
        Step(2);
        const std::string entry = EntryScene::ScreenName;
        for (const char* part : {EntryScene::TitleName, "Status", EntryScene::StartButtonName})
            ExpectInside(entry + "/" + part, size);
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == LoadingScene::Name; }, 5.0));
        Step(2);
        const std::string loading = LoadingScene::ScreenName;
        ExpectInside(loading + "/Track", size);
        ExpectInside(loading + "/Caption", size);
    }
}

}  // namespace
}  // namespace mm
