// Rectangles from anchors and pivots, the canvas scaler, layout groups and size fitting.

#include <gtest/gtest.h>

#include "host/ui/ContentSizeFitter.h"
#include "host/ui/GridLayoutGroup.h"
#include "host/ui/HorizontalLayoutGroup.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/Text.h"
#include "host/ui/VerticalLayoutGroup.h"
#include "ui/UiFixture.h"

namespace mm::test {
namespace {

void ExpectRect(const ui::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class RectLayout : public UiFixture {};

TEST_F(RectLayout, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
    GameObject* parent = Widget("parent", nullptr, {100, 50}, {400, 200});
    // Stretched horizontally with 10 px margins, 40 px high at the parent's top, pivot at the top.
    GameObject* bar = Widget("bar", parent, {}, {});
    auto* r = RectOf(bar);
    r->SetAnchors({0, 1}, {1, 1});
    r->SetPivot({0.5f, 1});
    r->SetSizeDelta({-20, 40});
    r->SetAnchoredPosition({0, -5});
    ExpectRect(r->rect(), -190, -40, 380, 40);
    ExpectRect(r->CanvasRect(), 110, 205, 380, 40);
    ExpectRect(r->ScreenRect(), 110, 205, 380, 40);
    EXPECT_NEAR(r->offsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(r->offsetMax().x, -10, 1e-4f);

    // Moving the parent moves the child; the cached rectangle follows.
    RectOf(parent)->SetAnchoredPosition({0, 0});
    ExpectRect(r->ScreenRect(), 10, 155, 380, 40);
}

TEST_F(RectLayout, OverlayCanvasCoversTheScreenAndFollowsItsSize) {
    ExpectRect(canvas->rectTransform()->ScreenRect(), 0, 0, 1280, 720);
    GameObject* full = Widget("full", nullptr, {}, {});
    RectOf(full)->FillParent();
    Input::SetScreenSize({1920, 1080});
    ExpectRect(RectOf(full)->ScreenRect(), 0, 0, 1920, 1080);
}

struct ScalerCase {
    glm::vec2 screen;
    float match;
    float scale;
};

TEST_F(RectLayout, CanvasScalerMatchesWidthHeightOrBetween) {
    scaler->SetScaleMode(ui::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    const ScalerCase cases[] = {
        {{1920, 1080}, 0.0f, 1.0f}, {{960, 540}, 0.5f, 0.5f},        {{2400, 1080}, 0.0f, 1.25f},
        {{2400, 1080}, 1.0f, 1.0f}, {{2400, 1080}, 0.5f, 1.118034f}, {{3840, 1080}, 0.5f, 1.414214f},
        {{1920, 2160}, 1.0f, 2.0f},
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        Input::SetScreenSize(c.screen);
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // The canvas is the screen in canvas units; a child of fixed size scales with it on screen.
        EXPECT_NEAR(canvas->size().x, c.screen.x / c.scale, 1e-2f);
        EXPECT_NEAR(canvas->size().y, c.screen.y / c.scale, 1e-2f);
    }
    GameObject* box = Widget("box", nullptr, {0, 0}, {100, 100});
    Input::SetScreenSize({1920, 2160});
    EXPECT_NEAR(RectOf(box)->ScreenRect().width, 200.0f, 1e-3f);
}

TEST_F(RectLayout, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
    GameObject* row = Widget("row", nullptr, {0, 0}, {500, 100});
    auto* group = row->AddComponent<ui::HorizontalLayoutGroup>();
    group->SetPadding({10, 10, 5, 5});
    group->SetSpacing(20);
    group->SetChildControlSize(false, false);
    group->SetChildAlignment(ui::TextAnchor::MiddleCenter);
    GameObject* a = Widget("a", row, {}, {100, 50});
    GameObject* b = Widget("b", row, {}, {60, 80});
    Step();
    // Content 100 + 20 + 60 = 180 wide, centred in 480: starts at 10 + 150.
    ExpectRect(RectOf(a)->CanvasRect(), 160, 25, 100, 50);
    ExpectRect(RectOf(b)->CanvasRect(), 280, 10, 60, 80);

    // An inactive child leaves the row; the layout follows by itself.
    a->SetActive(false);
    Step();
    ExpectRect(RectOf(b)->CanvasRect(), 220, 10, 60, 80);
}

TEST_F(RectLayout, VerticalGroupControlsSizesAndSharesSpareRoomByFlexibility) {
    GameObject* column = Widget("column", nullptr, {0, 0}, {200, 300});
    auto* group = column->AddComponent<ui::VerticalLayoutGroup>();
    group->SetSpacing(10);
    group->SetChildControlSize(true, true);
    group->SetChildForceExpand(true, false);
    GameObject* fixed = Widget("fixed", column, {}, {});
    fixed->AddComponent<ui::LayoutElement>()->SetPreferredSize(50, 40);
    GameObject* flex = Widget("flex", column, {}, {});
    auto* e = flex->AddComponent<ui::LayoutElement>();
    e->SetPreferredSize(50, 60);
    e->SetFlexibleSize(0, 1);
    Step();
    // From the top: 40 high, then 10 spacing, then the flexible child takes the remaining 250.
    ExpectRect(RectOf(fixed)->CanvasRect(), 0, 260, 200, 40);
    ExpectRect(RectOf(flex)->CanvasRect(), 0, 0, 200, 250);
    EXPECT_NEAR(group->PreferredSize(ui::Axis::Vertical), 110.0f, 1e-4f);
}

TEST_F(RectLayout, GridFillsRowsFromTheUpperLeft) {
    GameObject* grid = Widget("grid", nullptr, {0, 0}, {330, 400});
    auto* g = grid->AddComponent<ui::GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 20});
    GameObject* cells[5];
    for (int i = 0; i < 5; ++i)
        cells[i] = Widget("c" + std::to_string(i), grid, {}, {1, 1});
    Step();
    // Three columns fit in 330; rows go down from the top (400).
    ExpectRect(RectOf(cells[0])->CanvasRect(), 0, 350, 100, 50);
    ExpectRect(RectOf(cells[2])->CanvasRect(), 220, 350, 100, 50);
    ExpectRect(RectOf(cells[3])->CanvasRect(), 0, 280, 100, 50);
    ExpectRect(RectOf(cells[4])->CanvasRect(), 110, 280, 100, 50);
}

TEST_F(RectLayout, ForcedRebuildSizesAPanelToItsTextsAtOnce) {
    // A row that fits its content: an icon and a text.
    GameObject* panel = Widget("panel", nullptr, {0, 0}, {10, 10});
    auto* row = panel->AddComponent<ui::HorizontalLayoutGroup>();
    row->SetPadding({8, 8, 4, 4});
    row->SetSpacing(6);
    row->SetChildControlSize(true, true);
    panel->AddComponent<ui::ContentSizeFitter>()->SetFit(ui::FitMode::PreferredSize,
                                                         ui::FitMode::PreferredSize);
    GameObject* icon = Widget("icon", panel, {}, {});
    icon->AddComponent<ui::LayoutElement>()->SetPreferredSize(32, 32);
    GameObject* label = Widget("label", panel, {}, {});
    auto* text = label->AddComponent<ui::Text>();
    text->SetFontSize(20);
    text->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    Step();

    text->SetText("ABCD");
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    const float textWidth = ui::Text::Measure("ABCD", 20, 0).x;
    EXPECT_NEAR(RectOf(panel)->rect().width, 8 + 32 + 6 + textWidth + 8, 1e-3f);
    EXPECT_NEAR(RectOf(label)->rect().width, textWidth, 1e-3f);

    // A longer text grows the panel again, immediately.
    text->SetText("ABCDABCD");
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    EXPECT_NEAR(RectOf(panel)->rect().width, 8 + 32 + 6 + ui::Text::Measure("ABCDABCD", 20, 0).x + 8, 1e-3f);
}

TEST_F(RectLayout, LayoutFollowsTextChangesByItselfOnTheNextFrame) {
    GameObject* row = Widget("row", nullptr, {0, 0}, {600, 40});
    auto* group = row->AddComponent<ui::HorizontalLayoutGroup>();
    group->SetChildControlSize(true, true);
    group->SetSpacing(10);
    GameObject* label = Widget("label", row, {}, {});
    auto* text = label->AddComponent<ui::Text>();
    text->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    text->SetText("12");
    GameObject* after = Widget("after", row, {}, {});
    after->AddComponent<ui::LayoutElement>()->SetPreferredSize(30, 30);
    Step();
    const float before = RectOf(after)->CanvasRect().x;
    text->SetText("123456");
    Step();
    EXPECT_NEAR(RectOf(after)->CanvasRect().x - before,
                ui::Text::Measure("123456", 24, 0).x - ui::Text::Measure("12", 24, 0).x, 1e-3f);
}

TEST_F(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* coin = Widget("coin", nullptr, {100, 100}, {20, 20});
    Step();
    // Overlay world space is screen pixels: a world move is a move on the screen.
    coin->transform()->SetPosition({400, 300, 0});
    ExpectRect(RectOf(coin)->ScreenRect(), 400, 300, 20, 20);
    EXPECT_EQ(RectOf(coin)->anchoredPosition(), glm::vec2(400, 300));
    // Re-parenting that keeps the world position keeps the widget where it is on the screen.
    GameObject* panel = Widget("panel", nullptr, {50, 50}, {300, 300});
    coin->SetParent(panel, true);
    ExpectRect(RectOf(coin)->ScreenRect(), 400, 300, 20, 20);
    EXPECT_EQ(RectOf(coin)->anchoredPosition(), glm::vec2(350, 250));
}

TEST_F(RectLayout, ARectangleFollowsItsParentWhenTheParentOrItsWidgetsChange) {
    GameObject* a = Widget("a", nullptr, {100, 100}, {200, 200});
    GameObject* b = Widget("b", nullptr, {500, 300}, {200, 200});
    GameObject* dot = Widget("dot", a, {10, 10}, {20, 20});
    ui::RectTransform* r = RectOf(dot);
    ExpectRect(r->ScreenRect(), 110, 110, 20, 20);
    // A new parent after the rectangle was read: placed in the new one.
    dot->SetParent(b, false);
    EXPECT_EQ(r->parentRect(), RectOf(b));
    ExpectRect(r->ScreenRect(), 510, 310, 20, 20);

    // A parent that gains its rectangle later, one switched off at the time, and one that loses it.
    for (const bool parentActive : {true, false}) {
        SCOPED_TRACE(parentActive ? "active parent" : "inactive parent");
        GameObject* plain = GameObject::Create("plain", canvasObject);
        plain->SetActive(parentActive);
        GameObject* child = Widget("child", plain, {10, 10}, {20, 20});
        EXPECT_EQ(RectOf(child)->parentRect(), nullptr);
        auto* gained = plain->AddComponent<ui::RectTransform>();
        gained->Place({0, 0}, {300, 50}, {100, 100});
        EXPECT_EQ(RectOf(child)->parentRect(), gained);
        plain->SetActive(true);
        ExpectRect(RectOf(child)->ScreenRect(), 310, 60, 20, 20);
        GameObject::DestroyImmediate(gained);
        EXPECT_EQ(RectOf(child)->parentRect(), nullptr);
    }
}

TEST_F(RectLayout, WidgetLinksAndLayoutChildrenFollowComponentsAddedLater) {
    GameObject* column = Widget("column", nullptr, {0, 0}, {200, 300});
    auto* group = column->AddComponent<ui::VerticalLayoutGroup>();
    group->SetChildControlSize(true, true);
    group->SetChildForceExpand(true, false);
    GameObject* first = Widget("first", column, {}, {});
    first->AddComponent<ui::LayoutElement>()->SetPreferredSize(50, 40);
    // A child with no rectangle yet is not laid out.
    GameObject* late = GameObject::Create("late", column);
    Step();
    ui::RectTransform* r = RectOf(first);
    EXPECT_EQ(r->graphic(), nullptr);
    ExpectRect(r->CanvasRect(), 0, 260, 200, 40);
    // Its rectangle and size arrive later: the group lays it out below the first.
    late->AddComponent<ui::RectTransform>();
    late->AddComponent<ui::LayoutElement>()->SetPreferredSize(50, 60);
    Step();
    ExpectRect(RectOf(late)->CanvasRect(), 0, 200, 200, 60);

    // A graphic added after the links were read, switched off, on again and destroyed.
    auto* image = first->AddComponent<ui::Image>();
    EXPECT_EQ(r->graphic(), image);
    image->SetEnabled(false);
    EXPECT_EQ(r->graphic(), nullptr);
    image->SetEnabled(true);
    EXPECT_EQ(r->graphic(), image);
    GameObject::DestroyImmediate(image);
    EXPECT_EQ(r->graphic(), nullptr);
    // So is the layout group of the column.
    EXPECT_EQ(RectOf(column)->layoutGroup(), group);
    group->SetEnabled(false);
    EXPECT_EQ(RectOf(column)->layoutGroup(), nullptr);
}

TEST_F(RectLayout, TextMeasuresWideGlyphsWiderAndBestFitShrinksToTheBox) {
    EXPECT_GT(ui::Text::Measure("数量", 20, 0).x, ui::Text::Measure("ab", 20, 0).x);
    // Wrapping at a narrow width adds lines.
    const glm::vec2 one = ui::Text::Measure("hello world again", 20, 0);
    const glm::vec2 wrapped = ui::Text::Measure("hello world again", 20, 70);
    EXPECT_GT(wrapped.y, one.y);
    EXPECT_LE(wrapped.x, 70.0f);

    GameObject* label = Widget("label", nullptr, {0, 0}, {100, 30});
    auto* text = label->AddComponent<ui::Text>();
    text->SetText("a long line of text");
    text->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    text->SetBestFit(true, 4, 40);
    const float size = text->resolvedFontSize();
    EXPECT_LT(size, 40.0f);
    EXPECT_LE(ui::Text::Measure(text->text(), size, 0).x, 100.0f);
    EXPECT_GT(ui::Text::Measure(text->text(), size + 1, 0).x, 100.0f);
}

}  // namespace
}  // namespace mm::test
