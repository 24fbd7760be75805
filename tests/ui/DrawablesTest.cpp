// What the renderer receives: draw order across canvases, effective colours, clipping, world-space quads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Transform.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/EventSystem.h"
#include "host/ui/RectMask2D.h"
#include "host/ui/Text.h"
#include "ui/UiFixture.h"

namespace mm::test {
namespace {

// Builds small widget trees and checks the list of drawables a canvas hands to the renderer. Each
// test sets up canvases, groups or masks, collects into a vector and compares names, colours,
// corners or clip rectangles with values worked out by hand. The list's order is the drawing
// order, so what comes later lies on top. Screen canvases and world-space canvases are collected
// by separate calls, and a world-space canvas must not show up among the screen ones.
class Drawables : public UiFixture {
protected:
    std::vector<std::string> ScreenOrder() {
        std::vector<ui::Drawable> out;
        ui::Canvas::CollectScreenDrawables(out);
        std::vector<std::string> names;
        for (const ui::Drawable& d : out)
            names.push_back(d.graphic->name());
        return names;
    }
};

TEST_F(Drawables, ParentsBeforeChildrenSiblingsInOrderAndCanvasesBySortOrder) {
    GameObject* a = Panel("a", nullptr, {0, 0}, {100, 100});
    Panel("a1", a, {0, 0}, {10, 10});
    Panel("b", nullptr, {0, 0}, {100, 100});
    GameObject* high = GameObject::Create("High");
    high->AddComponent<ui::Canvas>()->SetSortingOrder(5);
    Panel("h", high, {0, 0}, {10, 10});
    GameObject* low = GameObject::Create("Low");
    low->AddComponent<ui::Canvas>()->SetSortingOrder(-1);
    Panel("l", low, {0, 0}, {10, 10});
    // The fixture's canvas, holding a and b, comes between the orders -1 and 5, whatever the order
    // in which the canvases were created.
    EXPECT_EQ(ScreenOrder(), (std::vector<std::string>{"l", "a", "a1", "b", "h"}));

    // Re-ordering siblings and a nested canvas with its own order are picked up.
    a->transform()->SetAsLastSibling();
    // The nested canvas takes its whole subtree along: a and a1 leave their place beside b and are
    // drawn after h, since 10 is above 5.
    auto* nested = a->AddComponent<ui::Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    Step();
    EXPECT_EQ(ScreenOrder(), (std::vector<std::string>{"l", "b", "h", "a", "a1"}));
}

TEST_F(Drawables, ColourCarriesGroupAlphaAndHiddenOrEmptyWidgetsAreLeftOut) {
    GameObject* panel = Widget("panel", nullptr, {0, 0}, {200, 200});
    auto* group = panel->AddComponent<ui::CanvasGroup>();
    group->SetAlpha(0.5f);
    GameObject* img = Panel("img", panel, {0, 0}, {50, 50});
    img->GetComponent<ui::Image>()->SetColor({1, 0, 0, 0.8f});
    GameObject* label = Widget("label", panel, {0, 0}, {50, 50});
    label->AddComponent<ui::Text>();  // empty: nothing to draw
    GameObject* off = Panel("off", panel, {0, 0}, {50, 50});
    off->SetActive(false);
    std::vector<ui::Drawable> out;
    canvas->CollectDrawables(out);
    // Only the image is left: the label has no text and the last panel is inactive.
    ASSERT_EQ(out.size(), 1u);
    // The colour's own alpha times the group's: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(out[0].color.a, 0.4f, 1e-5f);
    EXPECT_NEAR(img->GetComponent<ui::Image>()->EffectiveColor().a, 0.4f, 1e-5f);
    EXPECT_EQ(out[0].image, img->GetComponent<ui::Image>());

    label->GetComponent<ui::Text>()->SetText("hi");
    // Emptied first, so that the count below covers this pass alone.
    out.clear();
    canvas->CollectDrawables(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].text, label->GetComponent<ui::Text>());
}

TEST_F(Drawables, ScaledCanvasGivesScreenPixelQuadsAndMasksClipTheirChildren) {
    scaler->SetScaleMode(ui::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({640, 360});  // a scale factor of 2 on 1280 x 720
    GameObject* list = Widget("list", nullptr, {10, 10}, {100, 50});
    list->AddComponent<ui::RectMask2D>();
    Panel("row", list, {0, 0}, {100, 200});
    std::vector<ui::Drawable> out;
    canvas->CollectDrawables(out);
    ASSERT_EQ(out.size(), 1u);
    const ui::Drawable& d = out[0];
    EXPECT_NEAR(d.unitScale, 2.0f, 1e-5f);
    // The list's offset of 10 units becomes 20 pixels. The row's top is at (10 + 200) * 2 = 420:
    // the quad keeps its full height, and the mask travels beside it as a clip rectangle, 50 * 2 =
    // 100 pixels high.
    EXPECT_NEAR(d.corners[0].x, 20, 1e-3f);
    EXPECT_NEAR(d.corners[2].y, 420, 1e-3f);
    ASSERT_TRUE(d.clipped);
    EXPECT_NEAR(d.clipRect.height, 100, 1e-3f);
    // Touches outside the mask do not reach the clipped row.
    EXPECT_TRUE(ui::EventSystem::Get().IsScreenPointOverUi({50, 100}));
    // The mask covers y from 20 to 120 on the screen, so 300 lies on the row's quad but outside
    // what is visible.
    EXPECT_FALSE(ui::EventSystem::Get().IsScreenPointOverUi({50, 300}));
}

TEST_F(Drawables, WorldSpaceCanvasPlacesItsQuadsInTheWorld) {
    GameObject* label = GameObject::Create("PriceLabel");
    auto* c = label->AddComponent<ui::Canvas>();
    c->SetWorldSize({200, 100}, 0.01f);  // 2 m x 1 m
    label->transform()->SetPosition({5, 1, 0});
    GameObject* bg = Panel("bg", label, {}, {});
    RectOf(bg)->FillParent();
    std::vector<ui::Canvas*> worlds;
    ui::Canvas::CollectWorldCanvases(worlds);
    ASSERT_EQ(worlds.size(), 1u);
    std::vector<ui::Drawable> out;
    c->CollectDrawables(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].worldSpace);
    // The canvas is centred on its object at (5, 1): 2 m of width run from x = 4 to 6 and 1 m of
    // height from y = 0.5 to 1.5. Corner 0 is the lower left, corner 2 the upper right.
    EXPECT_NEAR(out[0].corners[0].x, 4.0f, 1e-4f);
    EXPECT_NEAR(out[0].corners[0].y, 0.5f, 1e-4f);
    EXPECT_NEAR(out[0].corners[2].x, 6.0f, 1e-4f);
    EXPECT_NEAR(out[0].corners[2].y, 1.5f, 1e-4f);
    // World-space widgets are not in the screen list and take no touches.
    std::vector<ui::Drawable> screen;
    ui::Canvas::CollectScreenDrawables(screen);
    EXPECT_TRUE(screen.empty());
}

}  // namespace
}  // namespace mm::test
