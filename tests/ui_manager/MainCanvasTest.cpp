/*
 * Checks the main canvas: the asset it is loaded from, the screens built into it and the order
 * they are drawn in. Screens are first registered by name with a builder function, then
 * MainCanvas::Build, or the asset load behind CreateCanvas, runs the builders under one of two
 * roots. The roots are siblings, and since later siblings draw on top, the second keeps its
 * screens above those of the first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Drawable.h"
#include "ui_manager/ScreenFixture.h"

namespace mm {
namespace {

using content::MainCanvas;
using test::ScreenFixture;

using MainCanvasTest = ScreenFixture;

TEST_F(MainCanvasTest, TheAssetIsAnInactiveLandscapeCanvasWithTheKeptOnTopRootLast) {
    canvas = CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->name(), std::string(MainCanvas::RootName) + PrefabAsset::CloneSuffix);
    // Inactive, so that screens built into it do not wake before the manager's registration
    // switches the canvas on.
    EXPECT_FALSE(canvas->activeSelf());
    const auto* uiCanvas = canvas->GetComponent<ui::Canvas>();
    ASSERT_NE(uiCanvas, nullptr);
    EXPECT_EQ(uiCanvas->renderMode(), ui::RenderMode::ScreenSpaceOverlay);
    const auto* scaler = canvas->GetComponent<ui::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->scaleMode(), ui::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution(), glm::vec2(1920.0f, 1080.0f));
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.5f);
    ASSERT_EQ(canvas->childCount(), 2);
    EXPECT_EQ(canvas->child(0)->name(), UIManager::NormalUIRootName);
    EXPECT_EQ(canvas->child(1)->name(), UIManager::KeepAboveUIRootName);
}

TEST_F(MainCanvasTest, ScreensAreBuiltUnderTheirRootInDrawOrderAndASameNameReplaces) {
    AddScreen("B", test::ScreenControlSpec);
    AddScreen("A", test::HudSpec);
    // The last argument, -1, puts Early ahead of B and A, though both were added before it. Its
    // builder adds no RectTransform, so the one found further down must come from Build.
    content::MainCanvas::AddScreen(
        "Early", E_UIRootType::普通窗口,
        [](GameObject* root) {
            GameObject* screen = GameObject::Create("Early", root);
            screen->AddComponent<test::GenericScreen>();
            return screen;
        },
        -1);
    AddScreen("B", test::ShopSpec);  // replaces the first B in its place
    EXPECT_EQ(MainCanvas::ScreenNames(), (std::vector<std::string>{"Early", "B", "A"}));

    canvas = MainCanvas::Build(nullptr);
    const GameObject* normal = canvas->child(0);
    const GameObject* above = canvas->child(1);
    ASSERT_EQ(normal->childCount(), 2);
    EXPECT_EQ(normal->child(0)->name(), "Early");
    EXPECT_EQ(normal->child(1)->name(), "B");
    ASSERT_EQ(above->childCount(), 1);
    EXPECT_EQ(above->child(0)->name(), "A");
    // Built into an inactive canvas: no screen has woken up yet.
    EXPECT_FALSE(normal->child(1)->GetComponent<test::TestScreen>()->HasUIType());
    // Stretched over the root (the Early screen got its rectangle from the canvas).
    const auto* early = normal->child(0)->GetComponent<ui::RectTransform>();
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->anchorMin(), glm::vec2(0.0f));
    EXPECT_EQ(early->anchorMax(), glm::vec2(1.0f));

    // The second call finds no A left and returns false.
    EXPECT_TRUE(MainCanvas::RemoveScreen("A"));
    EXPECT_FALSE(MainCanvas::RemoveScreen("A"));
    EXPECT_EQ(MainCanvas::ScreenNames(), (std::vector<std::string>{"Early", "B"}));
}

TEST_F(MainCanvasTest, KeptOnTopScreensDrawOverNormalPanels) {
    // Added first, yet drawn last.
    AddScreen("UI_Hud", test::HudSpec);
    AddScreen("UI_Shop", test::ShopSpec);
    Boot();
    manager->ShowUI(E_UiId::HUD);
    manager->ShowUI(E_UiId::Shop);
    Step();
    std::vector<ui::Drawable> drawn;
    ui::Canvas::CollectScreenDrawables(drawn);
    // Index of the screen's Image in draw order, or -1 if it is not drawn.
    const auto position = [&](E_UiId id) {
        const ui::Graphic* graphic = manager->GetUI(id)->gameObject()->GetComponent<ui::Image>();
        const auto it = std::find_if(drawn.begin(), drawn.end(),
                                     [&](const ui::Drawable& d) { return d.graphic == graphic; });
        return it == drawn.end() ? -1 : static_cast<int>(it - drawn.begin());
    };
    // Without this check a Shop that is not drawn, at -1, would let the comparison below pass for
    // any HUD that is.
    ASSERT_GE(position(E_UiId::Shop), 0);
    EXPECT_GT(position(E_UiId::HUD), position(E_UiId::Shop));
}

TEST_F(MainCanvasTest, AScreenThatIsNotBuiltIsLoggedAndLeftOut) {
    content::MainCanvas::AddScreen("Nothing", E_UIRootType::置顶, [](GameObject*) { return nullptr; });
    canvas = MainCanvas::Build(nullptr);
    // Build still returns a canvas with both roots; the null result adds no child and leaves a
    // single error that names the screen.
    EXPECT_EQ(canvas->child(1)->childCount(), 0);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"主画布：窗体【Nothing】没有生成"}));
}

}  // namespace
}  // namespace mm
