/*
 * Builds the shop computer's screen as a tree of UI objects: a backdrop, a header with the back
 * button, a row of tabs and one stacked container per page. Page contents come from builders kept
 * in a shared table by page index, which is read while the screen is being built, so a builder has
 * to be set before then. Many objects take their names from UI_Shop, the component attached once
 * the tree is complete.
 */
#include "content/ShopScreen.h"

#include <array>
#include <string>

#include "content/HudIcons.h"
#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "framework/E_UIRootType.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"
#include "menus/ShopPage.h"
#include "menus/UI_Shop.h"

namespace mm::content {
namespace {

namespace pal = palette;

// These heights stack from the top: the header ends at 130, the tabs run from 140 to 240 and the
// pages start at 250. The gaps of 10 are written into BuildTabs and BuildPageArea, so change them
// together.
constexpr float HeaderHeight = 130.0f;
constexpr float TabsHeight = 100.0f;
constexpr float Margin = 28.0f;
constexpr glm::vec2 TabSize{260.0f, 84.0f};
constexpr float TabGap = 18.0f;
constexpr glm::vec2 BackSize{220.0f, 88.0f};

std::array<ShopScreen::PageBuilder, UI_Shop::PageCount>& Builders() {
    // A local static is created on first use, so a builder can be set from any start-up code.
    // Entries begin empty, which BuildPageArea tests for.
    static std::array<ShopScreen::PageBuilder, UI_Shop::PageCount> builders;
    return builders;
}

// The label keys of the tabs, in tab order.
constexpr std::array<const char*, UI_Shop::PageCount> TabKeys{"ui.商店.商品", "ui.商店.许可证",
                                                              "ui.商店.服务", "ui.商店.优惠"};

// A rectangle stretched over the parent's width at the top, `height` tall, `top` below the parent's top.
void StretchTop(ui::RectTransform* rect, float top, float height) {
    // Anchoring to both top corners makes the width follow the parent, so the size delta's x of 0
    // means exactly the parent's width. The y axis points up, hence the negated top.
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetAnchoredPosition({0.0f, -top});
    rect->SetSizeDelta({0.0f, height});
}

void BuildHeader(GameObject* screen) {
    ui::Image* bar = UiKit::AddImage(screen, "Header", pal::DeepTeal);
    StretchTop(bar->rectTransform(), 0.0f, HeaderHeight);
    ui::Image* icon = UiKit::AddImage(bar->gameObject(), "Icon", pal::White, 0.0f, HudIcons::Cart);
    icon->rectTransform()->Place({0.0f, 0.5f}, {Margin + 44.0f, 0.0f}, {88.0f, 88.0f});
    ui::Text* title = UiKit::AddLocalizedText(bar->gameObject(), "Title", "ui.商店.标题", 48.0f, pal::Paper,
                                              ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    title->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    // Place takes the centre, so half the width is added: 28 + 120 + 300 = 448 puts the left edge
    // at 148, clear of the icon, which ends at 116.
    title->rectTransform()->Place({0.0f, 0.5f}, {Margin + 120.0f + 300.0f, 0.0f}, {600.0f, 80.0f});

    ui::Button* back = UiKit::AddButton(bar->gameObject(), UI_Shop::BackButtonName, "ui.商店.返回",
                                        pal::TomatoRed, pal::Paper, BackSize);
    back->gameObject()->GetComponent<ui::RectTransform>()->Place(
        {1.0f, 0.5f}, {-Margin - BackSize.x * 0.5f, 0.0f}, BackSize);
    ui::Image* hand =
        UiKit::AddImage(back->gameObject(), UI_Shop::BackHandName, pal::White, 0.0f, HudIcons::Pointer);
    hand->rectTransform()->Place({0.5f, 0.0f}, {0.0f, -40.0f}, {90.0f, 90.0f});
    // The hand starts hidden, as does the larger one made in Build.
    hand->gameObject()->SetActive(false);
}

// A tab: a sand pill, teal while on, with its label and a lock shown while its page is not in the game.
ui::Toggle* BuildTab(GameObject* group, const char* name, const char* labelKey, ui::ToggleGroup* toggles) {
    GameObject* tab = GameObject::Create(name, group);
    tab->AddComponent<ui::RectTransform>()->SetSizeDelta(TabSize);
    // Children draw in order of creation, so the teal face covers the sand one and the label and
    // lock stay on top. A radius of half the height rounds the ends fully.
    ui::Image* face = UiKit::AddImage(tab, "Background", pal::Sand, TabSize.y * 0.5f);
    face->rectTransform()->FillParent();
    face->SetRaycastTarget(true);
    ui::Image* on = UiKit::AddImage(tab, "Checkmark", pal::Teal, TabSize.y * 0.5f);
    on->rectTransform()->FillParent();
    ui::Text* label = UiKit::AddLocalizedText(tab, "Label", labelKey, 34.0f, pal::Ink,
                                              ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    label->rectTransform()->FillParent();
    // Lets a long translation shrink to size 20 before it no longer fits the tab.
    label->SetBestFit(true, 20.0f, 34.0f);
    ui::Image* lock = UiKit::AddImage(tab, UI_Shop::TabLockName, pal::White, 0.0f, HudIcons::Lock);
    lock->rectTransform()->Place({1.0f, 1.0f}, {-14.0f, -14.0f}, {48.0f, 48.0f});
    lock->gameObject()->SetActive(false);
    auto* toggle = tab->AddComponent<ui::Toggle>();
    toggle->SetTargetGraphic(face);
    // The toggle shows this graphic only while it is on, which gives the tab its teal state.
    toggle->SetGraphic(on);
    toggle->SetGroup(toggles);
    return toggle;
}

void BuildTabs(GameObject* screen) {
    GameObject* group = GameObject::Create(UI_Shop::PageToggleGroupName, screen);
    StretchTop(group->AddComponent<ui::RectTransform>(), HeaderHeight + 10.0f, TabsHeight);
    auto* toggles = group->AddComponent<ui::ToggleGroup>();
    // The last tab has no gap after it, so one is taken off. Four tabs give 4 x 278 - 18 = 1094,
    // with centres at -417, -139, 139 and 417 around the middle of the row.
    const float width = static_cast<float>(UI_Shop::PageCount) * (TabSize.x + TabGap) - TabGap;
    for (int i = 0; i < UI_Shop::PageCount; ++i) {
        ui::Toggle* tab = BuildTab(group, UI_Shop::TabNames[static_cast<size_t>(i)],
                                   TabKeys[static_cast<size_t>(i)], toggles);
        const float x = -width * 0.5f + TabSize.x * 0.5f + static_cast<float>(i) * (TabSize.x + TabGap);
        tab->gameObject()->GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {x, 0.0f}, TabSize);
        // The first tab starts on without raising a change event, as the pages and UI_Shop do not
        // exist yet.
        tab->SetIsOnWithoutNotify(i == 0);
    }
}

GameObject* BuildPageArea(GameObject* screen) {
    GameObject* pages = GameObject::Create(UI_Shop::PagesName, screen);
    auto* rect = pages->AddComponent<ui::RectTransform>();
    rect->FillParent();
    // The offsets count from the stretched anchors, so FillParent has to come first; called later
    // it would undo these margins.
    rect->SetOffsetMax({-Margin, -(HeaderHeight + TabsHeight + 20.0f)});
    rect->SetOffsetMin({Margin, Margin});
    for (int i = 0; i < UI_Shop::PageCount; ++i) {
        GameObject* page = GameObject::Create(UI_Shop::PageNames[static_cast<size_t>(i)], pages);
        page->AddComponent<ui::RectTransform>()->FillParent();
        // A page with a builder gets its content from it alone. Without one, the goods and buy
        // pages still receive a plain ShopPage, and the others stay empty containers.
        if (const ShopScreen::PageBuilder& build = Builders()[static_cast<size_t>(i)])
            build(page);
        else if (i == UI_Shop::PageGoods || i == UI_Shop::PageBuy)
            page->AddComponent<ShopPage>();
    }
    return pages;
}

}  // namespace

void ShopScreen::SetPageBuilder(int page, PageBuilder builder) {
    // An index outside the page range is ignored silently. A second builder for the same page
    // replaces the first, and a screen that is already built does not change.
    if (page < 0 || page >= UI_Shop::PageCount) return;
    Builders()[static_cast<size_t>(page)] = std::move(builder);
}

void ShopScreen::Register() {
    MainCanvas::AddScreen(Name, E_UIRootType::普通窗口, [](GameObject* root) { return Build(root); });
}

GameObject* ShopScreen::Build(GameObject* root) {
    // Comes first because the header, tabs and hands below use these icons.
    HudIcons::RegisterAll();
    GameObject* screen = GameObject::Create(Name, root);
    screen->AddComponent<ui::RectTransform>()->FillParent();
    ui::Image* backdrop = UiKit::AddImage(screen, "Backdrop", pal::Cream);
    backdrop->rectTransform()->FillParent();
    // Catches clicks that miss the controls, so they do not reach whatever lies behind the screen.
    backdrop->SetRaycastTarget(true);
    BuildHeader(screen);
    BuildTabs(screen);
    BuildPageArea(screen);

    // Created after the pages so that it draws over them.
    ui::Image* hand = UiKit::AddImage(screen, UI_Shop::HandName, pal::White, 0.0f, HudIcons::Pointer);
    hand->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    hand->gameObject()->SetActive(false);

    // Attached last, so that the header, tabs, pages and hands it works with already exist.
    screen->AddComponent<UI_Shop>();
    return screen;
}

}  // namespace mm::content
