/*
 * Builds the delivery widget's card, rush buttons and count tab under an object the caller owns,
 * then adds the GoodsDeliveryInfo that drives them. Small helpers do the placing: Corner pins a
 * box to a corner, while Icon and Text centre theirs on a point measured from an anchor. Texts
 * with a string key are localized, and those without one start with a sample value under a name
 * GoodsDeliveryInfo declares. The component is set up only after every child exists, and the
 * heads-up display is given its test for waiting packages at the end.
 */
#include "content/DeliveryInfoWidget.h"

#include <glm/vec4.hpp>

#include "content/HudIcons.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "framework/LocalizationManager.h"
#include "framework/LocalizeString.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "menus/UI_Hud.h"
#include "shopfloor/GoodsDeliveryInfo.h"
#include "shopfloor/GoodsDeliveryManager.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;

constexpr vec4 CardColour{1.0f, 0.98f, 0.94f, 0.96f};
constexpr float CardRadius = 26.0f;
// What the tab and its gap leave over: 540 - 84 - 10 = 446.
constexpr float CardWidth =
    DeliveryInfoWidget::Size.x - DeliveryInfoWidget::TabWidth - DeliveryInfoWidget::TabGap;
// Two buttons share the card with three margins of 16, so each is (446 - 48) / 2 = 199 wide.
constexpr vec2 ButtonSize{(CardWidth - 3 * 16.0f) / 2.0f, 68.0f};

// Anchor and pivot are the same corner, so the position is the distance between the box's corner
// and the parent's. Moving inwards takes positive values at the left and bottom, negative ones at
// the right and top.
void Corner(ui::RectTransform* r, vec2 corner, vec2 pos, vec2 size) {
    r->SetAnchors(corner, corner);
    r->SetPivot(corner);
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
}

ui::Image* Icon(GameObject* parent, const char* name, const char* sprite, vec2 anchor, vec2 centre,
                float size) {
    ui::Image* icon = UiKit::AddImage(parent, name, pal::White, 0.0f, sprite);
    icon->SetPreserveAspect(true);
    UiKit::PlaceCentered(icon->rectTransform(), anchor, centre, {size, size});
    return icon;
}

ui::Text* Text(GameObject* parent, const char* name, const char* text, const char* key, float size,
               vec4 colour, ui::TextAnchor align, vec2 anchor, vec2 centre, vec2 box, bool bold) {
    ui::Text* t = UiKit::AddText(parent, name, text, size, colour, align,
                                 bold ? ui::FontStyle::Bold : ui::FontStyle::Normal);
    t->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(t->rectTransform(), anchor, centre, box);
    // A null key leaves the text as plain characters. The countdown, the price and the package
    // count use this, as they are values and not phrases.
    if (key) t->gameObject()->AddComponent<LocalizeString>()->SetEntry(GameStringTable, key);
    return t;
}

// A rush button: a rounded pill with a soft shadow and an icon on its left; the caller adds its label.
ui::Button* RushButton(GameObject* card, const char* name, vec4 colour, float x, const char* sprite) {
    GameObject* g = GameObject::Create(name, card);
    Corner(g->AddComponent<ui::RectTransform>(), {0.0f, 0.0f}, {x, 18.0f}, ButtonSize);
    ui::Image* shadow =
        UiKit::AddImage(g, "Shadow", vec4(0.0f, 0.0f, 0.0f, 0.22f), 0.0f, "Builtin/SoftShadow");
    shadow->SetType(ui::ImageType::Sliced);
    shadow->rectTransform()->FillParent();
    // The shadow reaches 12 below the button but only 2 above it, so it seems to fall downwards.
    // It is made before the face and so lies under it.
    shadow->rectTransform()->SetOffsetMin({-6.0f, -12.0f});
    shadow->rectTransform()->SetOffsetMax({6.0f, 2.0f});
    // Half the height as the radius gives fully round ends.
    ui::Image* face = UiKit::AddImage(g, "Face", colour, ButtonSize.y * 0.5f);
    face->rectTransform()->FillParent();
    face->SetRaycastTarget(true);
    auto* button = g->AddComponent<ui::Button>();
    button->SetTargetGraphic(face);
    // A null sprite means no icon, which leaves the left side free for a caption, as on the energy
    // button.
    if (sprite) Icon(g, "Icon", sprite, {0.0f, 0.5f}, {34.0f, 0.0f}, 36.0f);
    return button;
}

}  // namespace

GoodsDeliveryInfo* DeliveryInfoWidget::Build(GameObject* home) {
    auto* body = home->GetOrAddComponent<ui::RectTransform>();
    body->SetSizeDelta(Size);

    // The card: van, title, countdown and the two rush buttons.
    GameObject* card = UiKit::AddCard(home, "Card", CardColour, {CardWidth, Size.y}, CardRadius);
    Corner(card->GetComponent<ui::RectTransform>(), {0.0f, 1.0f}, {0.0f, 0.0f}, {CardWidth, Size.y});
    Icon(card, "Van", HudIcons::Truck, {0.0f, 1.0f}, {56.0f, -54.0f}, 84.0f);
    Text(card, "Title", "", "ui.配送.标题", 26.0f, pal::SoftInk, ui::TextAnchor::MiddleLeft, {0.0f, 1.0f},
         {230.0f, -32.0f}, {240.0f, 36.0f}, false);
    // Title and countdown share a column from x = 110 to 350, right of the van, which ends at 98.
    // The countdown's box ends 104 below the top, and the buttons begin at 110.
    Text(card, GoodsDeliveryInfo::TimeTextName, "0:30", nullptr, 50.0f, pal::Ink, ui::TextAnchor::MiddleLeft,
         {0.0f, 1.0f}, {230.0f, -76.0f}, {240.0f, 56.0f}, true);

    ui::Button* video =
        RushButton(card, GoodsDeliveryInfo::VideoButtonName, pal::Orange, 16.0f, HudIcons::Play);
    // The icon covers 16 to 52 and the label starts at 64. Taking 76 off the width of 199 leaves
    // 123, so the label ends at 187, 12 short of the edge.
    Text(video->gameObject(), "Label", "", "ui.配送.视频加速", 23.0f, pal::Paper,
         ui::TextAnchor::MiddleCenter, {0.0f, 0.5f}, {64.0f + (ButtonSize.x - 76.0f) * 0.5f, 0.0f},
         {ButtonSize.x - 76.0f, 40.0f}, true);
    // The energy button: its label on the left, the price with the energy bolt on the right.
    ui::Button* energy =
        RushButton(card, GoodsDeliveryInfo::EnergyButtonName, pal::Teal, 32.0f + ButtonSize.x, nullptr);
    Text(energy->gameObject(), "Label", "", "ui.配送.体力加速", 26.0f, pal::Paper, ui::TextAnchor::MiddleLeft,
         {0.0f, 0.5f}, {24.0f + 55.0f, 0.0f}, {110.0f, 40.0f}, true);
    ui::Image* price = UiKit::AddImage(energy->gameObject(), "Price", vec4(0.0f, 0.0f, 0.0f, 0.18f), 22.0f);
    UiKit::PlaceCentered(price->rectTransform(), {1.0f, 0.5f}, {-52.0f, 0.0f}, {88.0f, 48.0f});
    Icon(price->gameObject(), "Bolt", HudIcons::Bolt, {0.0f, 0.5f}, {22.0f, 0.0f}, 34.0f);
    // Inside the 88 wide price pill the bolt covers 5 to 39 and the number 40 to 84.
    Text(price->gameObject(), GoodsDeliveryInfo::NeedSanTextName, "4", nullptr, 30.0f, pal::Butter,
         ui::TextAnchor::MiddleCenter, {1.0f, 0.5f}, {-26.0f, 0.0f}, {44.0f, 40.0f}, true);

    // The count tab: waiting packages and a chevron; it switches the simple and full views.
    GameObject* tab = GameObject::Create(GoodsDeliveryInfo::SimpleToggleName, home);
    auto* tabRect = tab->AddComponent<ui::RectTransform>();
    // The tab hangs on the widget and not on the card, so it can stay in view while the card is
    // hidden. It covers x = 456 to 540, 10 to the right of the card.
    Corner(tabRect, {1.0f, 1.0f}, {0.0f, 0.0f}, {TabWidth, Size.y});
    ui::Image* tabShadow =
        UiKit::AddImage(tab, "Shadow", vec4(0.0f, 0.0f, 0.0f, 0.18f), 0.0f, "Builtin/SoftShadow");
    tabShadow->SetType(ui::ImageType::Sliced);
    tabShadow->rectTransform()->FillParent();
    tabShadow->rectTransform()->SetOffsetMin({-8.0f, -12.0f});
    tabShadow->rectTransform()->SetOffsetMax({8.0f, 4.0f});
    ui::Image* tabFace = UiKit::AddImage(tab, "Face", pal::Teal, CardRadius);
    tabFace->rectTransform()->FillParent();
    tabFace->SetRaycastTarget(true);
    auto* toggle = tab->AddComponent<ui::Toggle>();
    toggle->SetTargetGraphic(tabFace);
    Icon(tab, "Van", HudIcons::Truck, {0.5f, 1.0f}, {0.0f, -40.0f}, 58.0f);
    Text(tab, GoodsDeliveryInfo::MoreTextName, "1", nullptr, 38.0f, pal::Paper, ui::TextAnchor::MiddleCenter,
         {0.5f, 0.5f}, {0.0f, -4.0f}, {TabWidth, 48.0f}, true);
    Icon(tab, "Chevron", HudIcons::Chevron, {0.5f, 0.0f}, {0.0f, 34.0f}, 40.0f);

    // The tutorial's hand points at the energy button.
    ui::Image* hand =
        UiKit::AddImage(home, GoodsDeliveryInfo::GuideHandName, pal::White, 0.0f, HudIcons::Pointer);
    hand->SetPreserveAspect(true);
    // The x is the middle of the energy button: 32 + 1.5 * 199 = 330.5. The widget's bottom left
    // corner serves as origin, which works because the card shares that corner.
    UiKit::PlaceCentered(hand->rectTransform(), {0.0f, 0.0f}, {32.0f + ButtonSize.x * 1.5f, 120.0f},
                         {80.0f, 80.0f});
    hand->gameObject()->SetActive(false);

    auto* info = home->AddComponent<GoodsDeliveryInfo>();
    info->Initialized();
    // A static function pointer lets the display ask about waiting packages without knowing the
    // manager; building the widget again just stores the same function.
    UI_Hud::hasQueuedDeliveries = &GoodsDeliveryManager::HasPending;
    return info;
}

}  // namespace mm::content
