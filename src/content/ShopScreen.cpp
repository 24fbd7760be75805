#include "content/ShopScreen.h"

#include <array>
#include <string>

#include "content/HudIcons.h"
#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/ShopPages.h"
#include "content/UiKit.h"
#include "framework/E_UIRootType.h"
#include "host/Component.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"
#include "menus/UI_Shop.h"

namespace mm::content {
namespace {

namespace pal = palette;

// The header is a band the heads-up display's level, energy, money and clock sit on: the title between them
// in the first row, the tabs and the back button in the second (on a narrow screen the tabs take a third
// row).
constexpr float RowHeight = 125.0f;
constexpr float Margin = 28.0f;
constexpr glm::vec2 TabSize{200.0f, 84.0f};
constexpr float TabGap = 12.0f;
constexpr glm::vec2 BackSize{170.0f, 84.0f};
// Below this canvas width the tabs do not fit beside the money panel.
constexpr float NarrowWidth = 1500.0f;

// Lays the header and the page area out for the screen's width.
class ShopHeaderLayout final : public Component {
public:
    Handle<ui::RectTransform> header;
    Handle<ui::RectTransform> tabs;
    Handle<ui::RectTransform> pages;

    void LateUpdate() override {
        auto* screen = gameObject()->GetComponent<ui::RectTransform>();
        ui::RectTransform* h = header.Get();
        ui::RectTransform* t = tabs.Get();
        ui::RectTransform* p = pages.Get();
        if (!screen || !h || !t || !p) return;
        const bool narrow = screen->rect().width < NarrowWidth;
        if (narrow == narrow_ && laidOut_) return;
        narrow_ = narrow;
        laidOut_ = true;
        const float rows = narrow ? 3.0f : 2.0f;
        h->SetSizeDelta({0.0f, RowHeight * rows});
        // On a narrow screen the heads-up display fills the first row; the title gives way.
        for (const char* name : {"Icon", "Title"})
            if (GameObject* g = h->gameObject()->FindChild(name)) g->SetActive(!narrow);
        const float width = static_cast<float>(UI_Shop::PageCount) * (TabSize.x + TabGap) - TabGap;
        // Place() pins the rectangle's corner (or edge) named by the anchor.
        if (narrow) {
            t->Place({0.5f, 1.0f}, {0.0f, -(RowHeight * 2.5f - TabSize.y * 0.5f)}, {width, TabSize.y});
        } else {
            t->Place({1.0f, 1.0f}, {-(Margin + BackSize.x + 24.0f), -(RowHeight * 1.5f - TabSize.y * 0.5f)},
                     {width, TabSize.y});
        }
        p->SetOffsetMax({-Margin, -(RowHeight * rows + 20.0f)});
    }

private:
    bool narrow_ = false;
    bool laidOut_ = false;
};

std::array<ShopScreen::PageBuilder, UI_Shop::PageCount>& Builders() {
    static std::array<ShopScreen::PageBuilder, UI_Shop::PageCount> builders;
    return builders;
}

// The label keys of the tabs, in tab order.
constexpr std::array<const char*, UI_Shop::PageCount> TabKeys{"ui.商店.商品", "ui.商店.许可证",
                                                              "ui.商店.服务", "ui.商店.优惠"};

// A rectangle stretched over the parent's width at the top, `height` tall, `top` below the parent's top.
void StretchTop(ui::RectTransform* rect, float top, float height) {
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetAnchoredPosition({0.0f, -top});
    rect->SetSizeDelta({0.0f, height});
}

ui::RectTransform* BuildHeader(GameObject* screen) {
    ui::Image* bar = UiKit::AddImage(screen, "Header", pal::DeepTeal);
    StretchTop(bar->rectTransform(), 0.0f, RowHeight * 2.0f);
    ui::Image* icon = UiKit::AddImage(bar->gameObject(), "Icon", pal::White, 0.0f, HudIcons::Cart);
    icon->rectTransform()->Place({0.5f, 1.0f}, {-190.0f, -(RowHeight * 0.5f - 36.0f)}, {72.0f, 72.0f});
    ui::Text* title = UiKit::AddLocalizedText(bar->gameObject(), "Title", "ui.商店.标题", 46.0f, pal::Paper,
                                              ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    title->SetBestFit(true, 28.0f, 46.0f);
    title->rectTransform()->Place({0.5f, 1.0f}, {30.0f, -(RowHeight * 0.5f - 35.0f)}, {360.0f, 70.0f});

    ui::Button* back = UiKit::AddButton(bar->gameObject(), UI_Shop::BackButtonName, "ui.商店.返回",
                                        pal::TomatoRed, pal::Paper, BackSize);
    back->gameObject()->GetComponent<ui::RectTransform>()->Place(
        {1.0f, 1.0f}, {-Margin, -(RowHeight * 1.5f - BackSize.y * 0.5f)}, BackSize);
    ui::Image* hand =
        UiKit::AddImage(back->gameObject(), UI_Shop::BackHandName, pal::White, 0.0f, HudIcons::Pointer);
    hand->rectTransform()->Place({0.5f, 0.0f}, {0.0f, -40.0f}, {90.0f, 90.0f});
    hand->gameObject()->SetActive(false);
    return bar->rectTransform();
}

// A tab: a sand pill, teal while on, with its label and a lock shown while its page is not in the game.
ui::Toggle* BuildTab(GameObject* group, const char* name, const char* labelKey, ui::ToggleGroup* toggles) {
    GameObject* tab = GameObject::Create(name, group);
    tab->AddComponent<ui::RectTransform>()->SetSizeDelta(TabSize);
    ui::Image* face = UiKit::AddImage(tab, "Background", pal::Sand, TabSize.y * 0.5f);
    face->rectTransform()->FillParent();
    face->SetRaycastTarget(true);
    ui::Image* on = UiKit::AddImage(tab, "Checkmark", pal::Teal, TabSize.y * 0.5f);
    on->rectTransform()->FillParent();
    ui::Text* label = UiKit::AddLocalizedText(tab, "Label", labelKey, 34.0f, pal::Ink,
                                              ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    // Room on the right for the padlock of a locked tab.
    label->rectTransform()->FillParent();
    label->rectTransform()->SetOffsetMin({14.0f, 0.0f});
    label->rectTransform()->SetOffsetMax({-40.0f, 0.0f});
    label->SetBestFit(true, 20.0f, 34.0f);
    ui::Image* lock = UiKit::AddImage(tab, UI_Shop::TabLockName, pal::White, 0.0f, HudIcons::Lock);
    lock->rectTransform()->Place({1.0f, 0.5f}, {-10.0f, 0.0f}, {44.0f, 44.0f});
    lock->gameObject()->SetActive(false);
    auto* toggle = tab->AddComponent<ui::Toggle>();
    toggle->SetTargetGraphic(face);
    toggle->SetGraphic(on);
    toggle->SetGroup(toggles);
    // The label reads light on the teal face of a toggle that is on.
    Handle<ui::Text> text(label);
    auto follow = [text](bool on) {
        if (ui::Text* t = text.Get()) t->SetColor(on ? pal::Paper : pal::Ink);
    };
    toggle->onValueChanged.AddListener(follow);
    follow(toggle->isOn());
    return toggle;
}

ui::RectTransform* BuildTabs(GameObject* screen) {
    GameObject* group = GameObject::Create(UI_Shop::PageToggleGroupName, screen);
    auto* groupRect = group->AddComponent<ui::RectTransform>();
    auto* toggles = group->AddComponent<ui::ToggleGroup>();
    const float width = static_cast<float>(UI_Shop::PageCount) * (TabSize.x + TabGap) - TabGap;
    for (int i = 0; i < UI_Shop::PageCount; ++i) {
        ui::Toggle* tab = BuildTab(group, UI_Shop::TabNames[static_cast<size_t>(i)],
                                   TabKeys[static_cast<size_t>(i)], toggles);
        const float x = -width * 0.5f + TabSize.x * 0.5f + static_cast<float>(i) * (TabSize.x + TabGap);
        tab->gameObject()->GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {x, 0.0f}, TabSize);
        if (i == 0) tab->SetIsOn(true);
    }
    return groupRect;
}

ui::RectTransform* BuildPageArea(GameObject* screen) {
    // The frame is laid out for the screen's shape; "页面" inside it slides in as the screen opens.
    GameObject* frame = GameObject::Create("页面区", screen);
    auto* rect = frame->AddComponent<ui::RectTransform>();
    rect->FillParent();
    rect->SetOffsetMax({-Margin, -(RowHeight * 2.0f + 20.0f)});
    rect->SetOffsetMin({Margin, Margin});
    GameObject* pages = GameObject::Create(UI_Shop::PagesName, frame);
    pages->AddComponent<ui::RectTransform>()->FillParent();
    for (int i = 0; i < UI_Shop::PageCount; ++i) {
        GameObject* page = GameObject::Create(UI_Shop::PageNames[static_cast<size_t>(i)], pages);
        page->AddComponent<ui::RectTransform>()->FillParent();
        if (const ShopScreen::PageBuilder& build = Builders()[static_cast<size_t>(i)])
            build(page);
        else if (i == UI_Shop::PageGoods)
            ShopPages::BuildGoodsPage(page);
        else if (i == UI_Shop::PageBuy)
            ShopPages::BuildBuyPage(page);
    }
    return rect;
}

}  // namespace

void ShopScreen::SetPageBuilder(int page, PageBuilder builder) {
    if (page < 0 || page >= UI_Shop::PageCount) return;
    Builders()[static_cast<size_t>(page)] = std::move(builder);
}

void ShopScreen::Register() {
    MainCanvas::AddScreen(Name, E_UIRootType::普通窗口, [](GameObject* root) { return Build(root); });
}

GameObject* ShopScreen::Build(GameObject* root) {
    HudIcons::RegisterAll();
    GameObject* screen = GameObject::Create(Name, root);
    screen->AddComponent<ui::RectTransform>()->FillParent();
    ui::Image* backdrop = UiKit::AddImage(screen, "Backdrop", pal::Cream);
    backdrop->rectTransform()->FillParent();
    backdrop->SetRaycastTarget(true);
    auto* layout = screen->AddComponent<ShopHeaderLayout>();
    layout->header = BuildHeader(screen);
    layout->tabs = BuildTabs(screen);
    layout->pages = BuildPageArea(screen);

    ui::Image* hand = UiKit::AddImage(screen, UI_Shop::HandName, pal::White, 0.0f, HudIcons::Pointer);
    hand->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    hand->gameObject()->SetActive(false);

    screen->AddComponent<UI_Shop>();
    return screen;
}

}  // namespace mm::content
