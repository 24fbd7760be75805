/*
 * Builds the layout of the shop computer's licence and service pages and attaches the menu that
 * runs each one. Register hands the shop screen one builder per page; a builder makes the tab bar
 * and an empty grid first, then adds MenuLience or MenuServer and gives it a rowBuilder. A row
 * comes into being only when that function is called with the object to put it in. Both pages
 * share the same row code, and a RowStyle carries what differs between them. Many object names are
 * constants of the menu and grid classes, so they belong to the layout as much as the sizes do.
 */
#include "content/ComputerPages.h"

#include <string>

#include "content/HudIcons.h"
#include "content/Palette.h"
#include "content/ShopScreen.h"
#include "content/UiKit.h"
#include "framework/LocalizeString.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/ui/Button.h"
#include "host/ui/GridLayoutGroup.h"
#include "host/ui/HorizontalLayoutGroup.h"
#include "host/ui/Image.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"
#include "menus/LicenceGrid.h"
#include "menus/MenuLience.h"
#include "menus/MenuServer.h"
#include "menus/ServerGrid.h"
#include "menus/UI_Shop.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;

// Also decides where the grid starts: Grid keeps 96 + 14 = 110 units free at the top of the page.
constexpr float TabBarHeight = 96.0f;
constexpr vec2 TabSize{250.0f, 80.0f};
// The height is tight. Row's price line ends 228 units below the top edge and the state node
// begins at 320 - 82 = 238, so only 10 units can be taken away before they overlap.
constexpr vec2 CellSize{330.0f, 320.0f};
constexpr vec2 CellGap{26.0f, 20.0f};
constexpr float CardRadius = 30.0f;
// Leaves (330 - 286) / 2 = 22 units on either side in a cell. Badge uses half the height, 36, as
// its corner radius, which rounds the ends into a pill.
constexpr vec2 StateSize{286.0f, 72.0f};
constexpr vec4 LockedGrey{0.86f, 0.84f, 0.80f, 1.0f};
constexpr vec4 OwnedMint{0.84f, 0.94f, 0.87f, 1.0f};
constexpr vec4 OwnedInk{0.20f, 0.45f, 0.28f, 1.0f};

// One toggle of a tab bar: the name its object gets and the localization key of its label. Only
// the pointers are held, so they must refer to literals or constants.
struct Tab {
    const char* name;
    const char* labelKey;
};

// The licence types' tabs, in the order the licence table first names the types.
constexpr Tab LicenceTabs[] = {
    {MenuLience::GoodsToggleName, "ui.商店.许可证.类型.goods"},
    {MenuLience::SpaceToggleName, "ui.商店.许可证.类型.space"},
    {MenuLience::CounterToggleName, "ui.商店.许可证.类型.moneytable"},
    {"Warehouse", "ui.商店.许可证.类型.warehouse"},
};
constexpr Tab ServiceTabs[] = {{"Server", "ui.商店.服务.类型.server"}};

// The kind of row: what the buyable display's inner parts are called and which texts and icons show.
struct RowStyle {
    // Names the price face inside the buy button; StateNode also recognises the licence style by
    // it.
    const char* normalName;
    const char* buyKey;
    const char* ownedKey;
    // May be empty, in which case Badge makes a plain text instead of a localized one.
    const char* lockedKey;
    const char* priceIcon;
};
constexpr RowStyle LicenceRow{LicenceGrid::NormalName, "ui.商店.许可证.btn.购买", "ui.商店.许可证.btn.已拥有",
                              "", HudIcons::Coin};
constexpr RowStyle ServiceRow{ServerGrid::NormalName, "ui.商店.服务.btn.购买", "ui.商店.服务.btn.已购买",
                              "ui.商店.服务.需求等级", HudIcons::Bolt};

// A pill with an icon on the left and a text beside it, over the whole state node.
ui::Text* Badge(GameObject* display, const vec4& colour, const char* icon, const char* textName,
                const std::string& key, const vec4& ink) {
    ui::Image* face = UiKit::AddImage(display, "Face", colour, StateSize.y * 0.5f);
    face->rectTransform()->FillParent();
    ui::Image* mark = UiKit::AddImage(display, "Icon", pal::White, 0.0f, icon);
    mark->SetPreserveAspect(true);
    // The icon covers 15 to 61 units from the left edge (38 plus or minus 23), so the text area
    // set below starts at 70 to stay clear of it.
    UiKit::PlaceCentered(mark->rectTransform(), {0.0f, 0.5f}, {38.0f, 0.0f}, {46.0f, 46.0f});
    ui::Text* text = key.empty() ? UiKit::AddText(display, textName, "", 28.0f, ink,
                                                  ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold)
                                 : UiKit::AddLocalizedText(display, textName, key, 28.0f, ink,
                                                           ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    text->rectTransform()->FillParent();
    text->rectTransform()->SetOffsetMin({70.0f, 4.0f});
    text->rectTransform()->SetOffsetMax({-14.0f, -4.0f});
    return text;
}

// The state node: child 0 locked (grey, a lock and the reason), child 1 buyable (the "BUY" button with its
// price face and its video face "Ad"), child 2 owned (mint, a tick).
void StateNode(GameObject* row, const RowStyle& style) {
    // The order in which the three groups are created gives them their child indices, so a further
    // display has to come after them.
    GameObject* node = GameObject::Create(LicenceGrid::StateNodeName, row);
    UiKit::PlaceCentered(node, {0.5f, 0.0f}, {0.0f, 46.0f}, StateSize);

    GameObject* locked = UiKit::AddGroup(node, "Locked");
    ui::Text* reason =
        Badge(locked, LockedGrey, HudIcons::Lock, LicenceGrid::LevelTextName, style.lockedKey, pal::SoftInk);
    reason->SetFontSize(24.0f);

    GameObject* buyable = UiKit::AddGroup(node, "Buyable");
    ui::Button* buy =
        UiKit::AddButton(buyable, LicenceGrid::BuyButtonName, "", pal::Teal, pal::Paper, StateSize);
    buy->gameObject()->GetComponent<ui::RectTransform>()->FillParent();
    // The button's own label gives way to the two faces below.
    if (Transform* label = buy->transform()->Find("Label")) GameObject::DestroyImmediate(label->gameObject());
    // Both faces hang under the one button, so the same button serves the price and the video
    // offer. They cover the same area, which is why only one of them starts active.
    GameObject* normal = UiKit::AddGroup(buy->gameObject(), style.normalName);
    ui::Text* buyLabel = UiKit::AddLocalizedText(normal, "Label", style.buyKey, 32.0f, pal::Paper,
                                                 ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    buyLabel->rectTransform()->FillParent();
    GameObject* ad = UiKit::AddGroup(buy->gameObject(), LicenceGrid::AdName);
    // The name is compared by address, not by its letters: a licence style has to hold the
    // LicenceGrid constant itself to get the licence wording. Other styles get the general one.
    Badge(ad, pal::Orange, HudIcons::Video, "Label",
          style.normalName == LicenceGrid::NormalName ? "ui.商店.许可证.btn.看视频" : "ui.通用.看视频",
          pal::Paper);
    ad->SetActive(false);

    GameObject* owned = UiKit::AddGroup(node, "Owned");
    Badge(owned, OwnedMint, HudIcons::Tick, "Label", style.ownedKey, OwnedInk);
    // The locked display alone stays active, so a fresh row shows as locked and offers no buy
    // button until its state is set.
    buyable->SetActive(false);
    owned->SetActive(false);
}

// Places the parts from the top edge down: icon on its halo, name, price line, with the state node
// anchored to the bottom. The icon gets no picture and the name and price no text here; the style
// only picks the price icon and the state node's wording.
GameObject* Row(GameObject* content, const RowStyle& style) {
    GameObject* row = UiKit::AddCard(content, "Row", pal::Paper, CellSize, CardRadius);
    ui::Image* halo = UiKit::AddImage(row, "Halo", pal::Cream, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(halo->rectTransform(), {0.5f, 1.0f}, {0.0f, -76.0f}, {122.0f, 122.0f});
    ui::Image* icon = UiKit::AddImage(row, LicenceGrid::ImageName, pal::White, 0.0f);
    icon->SetPreserveAspect(true);
    UiKit::PlaceCentered(icon->rectTransform(), {0.5f, 1.0f}, {0.0f, -76.0f}, {106.0f, 106.0f});

    ui::Text* name = UiKit::AddText(row, LicenceGrid::NameTextName, "", 30.0f, pal::Ink,
                                    ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    UiKit::PlaceCentered(name->rectTransform(), {0.5f, 1.0f}, {0.0f, -160.0f}, {CellSize.x - 24.0f, 44.0f});

    ui::Image* coin = UiKit::AddImage(row, "价格图标", pal::White, 0.0f, style.priceIcon);
    // Icon and price are placed as a pair around the middle: the icon spans -66 to -26 and the
    // left-aligned price begins at -24, so the two stay together whatever the length of the
    // number.
    UiKit::PlaceCentered(coin->rectTransform(), {0.5f, 1.0f}, {-46.0f, -206.0f}, {40.0f, 40.0f});
    ui::Text* price = UiKit::AddText(row, LicenceGrid::PriceTextName, "", 34.0f, pal::DeepTeal,
                                     ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    UiKit::PlaceCentered(price->rectTransform(), {0.5f, 1.0f}, {36.0f, -206.0f}, {120.0f, 44.0f});

    StateNode(row, style);
    return row;
}

// The tab bar: one pill toggle per tab, in a group that keeps one on.
void TabBar(GameObject* page, const Tab* tabs, int count) {
    // The bar is anchored across the top edge with a width delta of 0, so it is as wide as the
    // page and hangs down by its fixed height.
    GameObject* bar = GameObject::Create(MenuLience::TogRootName, page);
    auto* rect = bar->AddComponent<ui::RectTransform>();
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({0.0f, TabBarHeight});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    auto* layout = bar->AddComponent<ui::HorizontalLayoutGroup>();
    layout->SetSpacing(18.0f);
    layout->SetChildAlignment(ui::TextAnchor::MiddleCenter);
    // The layout only positions the tabs; they keep TabSize. The four licence tabs take 4 * 250 +
    // 3 * 18 = 1054 units.
    layout->SetChildControlSize(false, false);
    layout->SetChildForceExpand(false, false);
    auto* group = bar->AddComponent<ui::ToggleGroup>();
    for (int i = 0; i < count; ++i) {
        GameObject* tab = GameObject::Create(tabs[i].name, bar);
        tab->AddComponent<ui::RectTransform>()->SetSizeDelta(TabSize);
        ui::Image* back = UiKit::AddImage(tab, "Background", pal::Sand, TabSize.y * 0.5f);
        back->rectTransform()->FillParent();
        // The background is the part that takes the pointer. The mark and the label are created
        // after it so that they lie over it.
        back->SetRaycastTarget(true);
        ui::Image* on = UiKit::AddImage(tab, "Checkmark", pal::Mustard, TabSize.y * 0.5f);
        on->rectTransform()->FillParent();
        ui::Text* label = UiKit::AddLocalizedText(tab, "Label", tabs[i].labelKey, 32.0f, pal::Ink,
                                                  ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
        label->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
        label->rectTransform()->FillParent();
        auto* toggle = tab->AddComponent<ui::Toggle>();
        toggle->SetTargetGraphic(back);
        toggle->SetGraphic(on);
        toggle->SetGroup(group);
    }
}

GameObject* Grid(GameObject* page) {
    GameObject* content = GameObject::Create(MenuLience::ContentName, page);
    auto* rect = content->AddComponent<ui::RectTransform>();
    rect->FillParent();
    // Has to follow FillParent, which spreads the grid over the whole page; this then pulls the
    // top edge down below the tab bar.
    rect->SetOffsetMax({0.0f, -(TabBarHeight + 14.0f)});
    auto* grid = content->AddComponent<ui::GridLayoutGroup>();
    grid->SetCellSize(CellSize);
    grid->SetSpacing(CellGap);
    grid->SetChildAlignment(ui::TextAnchor::UpperCenter);
    return content;
}

// Must run before the menu is used, since it creates the bar and the content object.
void Page(GameObject* page, const Tab* tabs, int count) {
    TabBar(page, tabs, count);
    Grid(page);
}

}  // namespace

// Only stores the builders; the pages are made when the shop screen calls them. The icons are
// registered first because the rows refer to them by key.
void ComputerPages::Register() {
    HudIcons::RegisterAll();
    ShopScreen::SetPageBuilder(UI_Shop::PageLicence, [](GameObject* page) { BuildLicencePage(page); });
    ShopScreen::SetPageBuilder(UI_Shop::PageServer, [](GameObject* page) { BuildServicePage(page); });
}

void ComputerPages::BuildLicencePage(GameObject* page) {
    Page(page, LicenceTabs, static_cast<int>(std::size(LicenceTabs)));
    auto* menu = page->AddComponent<MenuLience>();
    // The builder captures nothing, as the style is a constant, so it can be called at any later
    // time.
    menu->rowBuilder = [](GameObject* content) { return Row(content, LicenceRow); };
}

void ComputerPages::BuildServicePage(GameObject* page) {
    Page(page, ServiceTabs, static_cast<int>(std::size(ServiceTabs)));
    auto* menu = page->AddComponent<MenuServer>();
    menu->rowBuilder = [](GameObject* content) { return Row(content, ServiceRow); };
    // The single category toggle switches the rows shown.
    Transform* bar = page->transform()->Find(MenuServer::TogRootName);
    // The bar was created under MenuLience's name for it, so MenuServer's constant has to hold the
    // same text. If the bar is not found or has no tab, the toggle is left unwired.
    if (auto* toggle = bar && bar->ChildCount() > 0
                           ? bar->GetChild(0)->gameObject()->GetComponent<ui::Toggle>()
                           : nullptr) {
        // Switched on without an event and before the listener is added, so building the page does
        // not trigger SwitchType.
        toggle->SetIsOnWithoutNotify(true);
        const Handle<MenuServer> handle(menu);
        // The listener keeps a handle, not the pointer, and does nothing once the menu is gone.
        // Events for switching off are ignored.
        toggle->onValueChanged.AddListener([handle](bool on) {
            if (MenuServer* m = handle.Get(); m && on) m->SwitchType();
        });
    }
}

}  // namespace mm::content
