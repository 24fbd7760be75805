/*
 * Builds the widget tree of the heads-up display in code. Register makes the icons known and hands
 * the main canvas a builder; when that runs, Build creates the screen object and fills it through
 * the card, button and prompt helpers. The status cards, the clock, the tip box and the money
 * change hang outside the two groups, which can be hidden on their own. Many object names come
 * from UI_Hud's constants, so they and the child orders noted below are a contract with that
 * component, which is added last, when the tree is complete.
 */
#include "content/HudScreen.h"

#include <string>

#include "content/DeliveryInfoWidget.h"
#include "content/HudIcons.h"
#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "framework/LocalizeString.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/HorizontalLayoutGroup.h"
#include "host/ui/Image.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "menus/UI_Hud.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;

// --- sizes (canvas units at 1920 x 1080) ---
constexpr float Margin = HudScreen::ClockCardMargin;
constexpr float CardRadius = 26.0f;
constexpr float CardGap = 18.0f;
constexpr vec2 LevelCardSize{430.0f, 96.0f};
constexpr vec2 MoneyCardSize{300.0f, 84.0f};
constexpr vec2 EnergyCardSize{330.0f, 84.0f};
// Taken from the header because another screen lines its button up with this card, so change the
// size there and not here.
constexpr vec2 ClockCardSize{HudScreen::ClockCardWidth, HudScreen::ClockCardHeight};
constexpr float IconButtonSize = 100.0f;
constexpr float IconButtonGap = 16.0f;
constexpr vec2 PillButtonSize{230.0f, 84.0f};
constexpr vec2 TipSize{780.0f, 100.0f};
constexpr vec2 DayPromptSize{580.0f, 300.0f};
constexpr vec2 DeliveryHomeSize{430.0f, 200.0f};
constexpr vec2 MoneyChangeSize{240.0f, 64.0f};
// Text sizes: numbers the player reads at a glance are the largest.
constexpr float MoneyTextSize = 46.0f;
constexpr float NumberTextSize = 40.0f;
constexpr float LabelTextSize = 30.0f;
constexpr float SmallTextSize = 28.0f;
constexpr float TipTextSize = 34.0f;
// The card colour: paper, a touch translucent so the shop shows through at the edges of the eye.
constexpr vec4 CardColour{1.0f, 0.98f, 0.94f, 0.96f};
constexpr vec4 TipColour{0.22f, 0.17f, 0.14f, 0.90f};
constexpr vec4 RimColour{0.46f, 0.31f, 0.21f, 0.35f};
constexpr vec4 TrackColour{0.46f, 0.31f, 0.21f, 0.18f};
constexpr vec4 GainColour{0.16f, 0.55f, 0.27f, 1.0f};
constexpr vec4 SpendColour{0.80f, 0.22f, 0.18f, 1.0f};

// A widget of `size` whose `pivot` corner sits at `pos` from the same corner of its parent.
void Pin(GameObject* g, vec2 corner, vec2 pos, vec2 size) {
    // The corner serves as both anchors and pivot, so offsets inwards from the right or the top
    // are negative: corner {1, 1} with {-28, -24} lands 28 units in from the right and 24 down.
    // Cards already have a rectangle while bare objects do not, hence get or add.
    auto* r = g->GetOrAddComponent<ui::RectTransform>();
    r->SetAnchors(corner, corner);
    r->SetPivot(corner);
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
}

// Places a square sprite by its centre, measured from the parent's left edge at mid-height. With
// centre x 48 and size 76 the star spans 10 to 86, so the text beside it has to start after 86.
ui::Image* Icon(GameObject* parent, const char* name, const char* sprite, vec2 centre, float size) {
    ui::Image* icon = UiKit::AddImage(parent, name, pal::White, 0.0f, sprite);
    icon->SetPreserveAspect(true);
    UiKit::PlaceCentered(icon->rectTransform(), {0.0f, 0.5f}, centre, {size, size});
    return icon;
}

// The position is that of the box's centre, so left-aligned text starts at the centre minus half
// the width: 184 with a box 200 wide starts at 84. Text longer than its box runs on in one line; a
// caller that wants several lines sets wrapping again, as DayPrompt does for its body.
ui::Text* Label(GameObject* parent, const char* name, const std::string& text, float size, vec4 colour,
                ui::TextAnchor align, vec2 anchor, vec2 pos, vec2 box, bool bold = true) {
    ui::Text* t = UiKit::AddText(parent, name, text, size, colour, align,
                                 bold ? ui::FontStyle::Bold : ui::FontStyle::Normal);
    t->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(t->rectTransform(), anchor, pos, box);
    return t;
}

ui::Text* Localized(GameObject* parent, const char* name, const char* key, float size, vec4 colour,
                    ui::TextAnchor align, vec2 anchor, vec2 pos, vec2 box, bool bold = true) {
    ui::Text* t = Label(parent, name, "", size, colour, align, anchor, pos, box, bold);
    t->gameObject()->AddComponent<LocalizeString>()->SetEntry(GameStringTable, key);
    return t;
}

// --- the cards ---

void LevelCard(GameObject* parent) {
    GameObject* card = UiKit::AddCard(parent, "LevelCard", CardColour, LevelCardSize, CardRadius);
    Pin(card, {0.0f, 1.0f}, {0.0f, 0.0f}, LevelCardSize);
    Icon(card, "Star", HudIcons::Star, {48.0f, 0.0f}, 76.0f);
    Localized(card, UI_Hud::LevelTextName, "ui.hud.等级", 36.0f, pal::Ink, ui::TextAnchor::MiddleLeft,
              {0.0f, 0.5f}, {202.0f, 16.0f}, {220.0f, 44.0f});

    // The bar is centred at x 252 and 300 wide, so it spans 102 to 402 in the 430 wide card.
    // Vertically it covers -32 to -12, just under the level text's box, which ends at -6.
    GameObject* slider = GameObject::Create(UI_Hud::ExpSliderName, card);
    UiKit::PlaceCentered(slider->AddComponent<ui::RectTransform>(), {0.0f, 0.5f}, {252.0f, -22.0f},
                         {300.0f, 20.0f});
    ui::Image* track = UiKit::AddImage(slider, "Track", TrackColour, 10.0f);
    track->rectTransform()->FillParent();
    ui::Image* fill = UiKit::AddImage(slider, "Fill", pal::Mint, 10.0f);
    // The slider sets the fill's anchors; the rectangle spans them exactly.
    fill->rectTransform()->SetSizeDelta({0.0f, 0.0f});
    fill->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
    // The slider only displays, so interaction is off. Its starting value of 0 is set after the
    // fill is attached, and without a change event.
    auto* s = slider->AddComponent<ui::Slider>();
    s->SetFillRect(fill->rectTransform());
    s->SetInteractable(false);
    s->SetValueWithoutNotify(0.0f);
}

void MoneyCard(GameObject* parent) {
    GameObject* card = UiKit::AddCard(parent, "MoneyCard", CardColour, MoneyCardSize, CardRadius);
    // Money sits on the right of its row, so that its floating change has room beside it.
    Pin(card, {0.0f, 1.0f}, {EnergyCardSize.x + CardGap, -(LevelCardSize.y + CardGap)}, MoneyCardSize);
    Icon(card, "Coin", HudIcons::Coin, {44.0f, 0.0f}, 64.0f);
    Label(card, UI_Hud::MoneyTextName, "0.00", MoneyTextSize, pal::Ink, ui::TextAnchor::MiddleLeft,
          {0.0f, 0.5f}, {184.0f, 0.0f}, {200.0f, 60.0f});
}

void EnergyCard(GameObject* parent) {
    GameObject* card = UiKit::AddCard(parent, "EnergyCard", CardColour, EnergyCardSize, CardRadius);
    Pin(card, {0.0f, 1.0f}, {0.0f, -(LevelCardSize.y + CardGap)}, EnergyCardSize);
    Icon(card, "Bolt", HudIcons::Bolt, {42.0f, 0.0f}, 64.0f);
    Label(card, UI_Hud::SanityTextName, "0", NumberTextSize, pal::Ink, ui::TextAnchor::MiddleLeft,
          {0.0f, 0.5f}, {130.0f, 0.0f}, {90.0f, 56.0f});
    // Anchored to the right edge, this box covers 178 to 318 of the 330 wide card and starts 3
    // units after the number's box, which ends at 175. Widening either one makes them overlap.
    Label(card, UI_Hud::SanityCDTextName, "00:00:00", SmallTextSize, pal::SoftInk,
          ui::TextAnchor::MiddleRight, {1.0f, 0.5f}, {-82.0f, 0.0f}, {140.0f, 40.0f}, false);
}

void ClockCard(GameObject* parent) {
    GameObject* card = UiKit::AddCard(parent, "ClockCard", CardColour, ClockCardSize, CardRadius);
    Pin(card, {1.0f, 1.0f}, {-Margin, -HudScreen::ClockCardTop}, ClockCardSize);
    Icon(card, "Clock", HudIcons::Clock, {48.0f, 0.0f}, 68.0f);
    Label(card, UI_Hud::TimeTextName, "09:00AM", NumberTextSize, pal::Ink, ui::TextAnchor::MiddleLeft,
          {0.0f, 0.5f}, {190.0f, 18.0f}, {200.0f, 50.0f});
    Localized(card, UI_Hud::DayTextName, "ui.hud.日期", LabelTextSize, pal::Teal, ui::TextAnchor::MiddleLeft,
              {0.0f, 0.5f}, {190.0f, -26.0f}, {200.0f, 40.0f});
}

// --- buttons ---

// A round icon button. The button object carries the face, so that everything under it (the missions
// button's red dot first of all) draws over it; a thin rim keeps it apart from a bright background.
ui::Button* IconButton(GameObject* row, const char* name, const char* sprite,
                       GameObject** buttonObject = nullptr) {
    GameObject* g = GameObject::Create(name, row);
    // The size is given twice: the row's layout does not control child sizes, so the size delta
    // decides what is drawn, while the layout element states the preferred size.
    g->AddComponent<ui::RectTransform>()->SetSizeDelta({IconButtonSize, IconButtonSize});
    g->AddComponent<ui::LayoutElement>()->SetPreferredSize(IconButtonSize, IconButtonSize);
    auto* face = g->AddComponent<ui::Image>();
    face->SetColor(CardColour);
    face->SetSprite("Builtin/Circle");
    auto* button = g->AddComponent<ui::Button>();
    button->SetTargetGraphic(face);
    if (buttonObject) *buttonObject = g;
    ui::Image* rim = UiKit::AddImage(g, "Rim", RimColour, 0.0f, "Builtin/Ring");
    rim->rectTransform()->FillParent();
    ui::Image* icon = UiKit::AddImage(g, "Icon", pal::White, 0.0f, sprite);
    icon->SetPreserveAspect(true);
    UiKit::PlaceCentered(icon->rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
    return button;
}

ui::Button* PillButton(GameObject* parent, const char* name, const char* labelKey, const char* sprite,
                       vec4 colour, vec2 pos) {
    ui::Button* button = UiKit::AddButton(parent, name, labelKey, colour, pal::Paper, PillButtonSize);
    Pin(button->gameObject(), {0.0f, 1.0f}, pos, PillButtonSize);
    ui::Image* icon = UiKit::AddImage(button->gameObject(), "Icon", pal::White, 0.0f, sprite);
    icon->SetPreserveAspect(true);
    UiKit::PlaceCentered(icon->rectTransform(), {0.0f, 0.5f}, {46.0f, 0.0f}, {58.0f, 58.0f});
    // The label's left edge is moved in to make room for the icon. Both lookups are guarded, so a
    // button without a "Label" child, or without a text on it, is left as AddButton made it.
    if (Transform* label = button->transform()->Find("Label")) {
        auto* r = label->gameObject()->GetComponent<ui::RectTransform>();
        r->SetOffsetMin({70.0f, 0.0f});
        if (auto* t = label->gameObject()->GetComponent<ui::Text>()) t->SetFontSize(34.0f);
    }
    return button;
}

void IconRow(GameObject* parent) {
    GameObject* row = GameObject::Create("IconRow", parent);
    // The row's top is 24 + 108 + 24 = 156 units down, one gap below the clock card. Its width is
    // five buttons of 100 and four gaps of 16, 564 in all, so a sixth button needs both counts
    // raised.
    Pin(row, {1.0f, 1.0f}, {-Margin, -(24.0f + ClockCardSize.y + 24.0f)},
        {5 * IconButtonSize + 4 * IconButtonGap, IconButtonSize});
    auto* layout = row->AddComponent<ui::HorizontalLayoutGroup>();
    layout->SetSpacing(IconButtonGap);
    layout->SetChildAlignment(ui::TextAnchor::UpperRight);
    layout->SetChildControlSize(false, false);
    layout->SetChildForceExpand(false, false);

    IconButton(row, UI_Hud::SidebarButtonName, HudIcons::Sidebar);
    GameObject* record = nullptr;
    IconButton(row, UI_Hud::RecordButtonName, HudIcons::NotRecording, &record);
    // UI_Hud has its own name for this icon. Once it is renamed, a search for "Icon" under the
    // record button no longer finds it.
    if (Transform* icon = record->transform()->Find("Icon"))
        icon->gameObject()->SetName(UI_Hud::RecordIconName);
    IconButton(row, UI_Hud::BoxRewardButtonName, HudIcons::Gift);
    GameObject* tasks = nullptr;
    IconButton(row, UI_Hud::TaskButtonName, HudIcons::Tasks, &tasks);
    // The red dot is the missions button's first child, drawn over its face.
    ui::Image* dot = UiKit::AddImage(tasks, "RedDot", pal::TomatoRed, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(dot->rectTransform(), {1.0f, 1.0f}, {-12.0f, -12.0f}, {30.0f, 30.0f});
    // Rim and Icon were added before the dot, which would make it the third child; index 0 moves
    // it ahead of them.
    tasks->transform()->Find("RedDot")->SetSiblingIndex(0);
    IconButton(row, UI_Hud::SettingButtonName, HudIcons::Gear);
}

// --- prompts and tips ---

GameObject* DayPrompt(GameObject* parent, const char* name, const char* icon, const char* titleKey,
                      const char* bodyKey) {
    GameObject* card = UiKit::AddCard(parent, name, CardColour, DayPromptSize, CardRadius);
    // The card stretches over its parent, so the root's rectangle decides its size and both day
    // prompts cover the same area.
    card->GetComponent<ui::RectTransform>()->FillParent();
    Icon(card, "Icon", icon, {64.0f, 84.0f}, 80.0f);
    Localized(card, "Title", titleKey, NumberTextSize, pal::Ink, ui::TextAnchor::MiddleLeft, {0.0f, 0.5f},
              {330.0f, 90.0f}, {420.0f, 56.0f});
    ui::Text* body = Localized(card, "Body", bodyKey, LabelTextSize, pal::SoftInk, ui::TextAnchor::UpperLeft,
                               {0.0f, 0.5f}, {330.0f, 12.0f}, {420.0f, 96.0f}, false);
    body->SetHorizontalOverflow(ui::HorizontalWrap::Wrap);
    return card;
}

void DayPrompts(GameObject* parent) {
    // The prompts are told apart by child index, so anything else added to this root has to come
    // after them.
    GameObject* root = GameObject::Create(UI_Hud::DaysTipsRootName, parent);
    Pin(root, {1.0f, 0.5f}, {UI_Hud::DayMenuEndX, 40.0f}, DayPromptSize);
    // Child 0: the day is over; child 1: a new day waits for the shop to open.
    GameObject* end = DayPrompt(root, "DayEnd", HudIcons::Moon, "ui.hud.营业结束", "ui.hud.日终提示");
    ui::Button* next = UiKit::AddButton(end, UI_Hud::NextDayButtonName, "ui.hud.结束一天", pal::Teal,
                                        pal::Paper, {340.0f, 84.0f});
    // Anchored at the bottom, the button covers 16 to 100 units above the card's lower edge. The
    // body's box ends 150 - 36 = 114 above that edge, which leaves 14 between them.
    UiKit::PlaceCentered(next->gameObject()->GetComponent<ui::RectTransform>(), {0.5f, 0.0f}, {0.0f, 58.0f},
                         {340.0f, 84.0f});
    ui::Image* hand =
        UiKit::AddImage(next->gameObject(), UI_Hud::NextDayHandName, pal::White, 0.0f, HudIcons::Pointer);
    UiKit::PlaceCentered(hand->rectTransform(), {0.5f, 1.0f}, {0.0f, 56.0f}, {80.0f, 80.0f});
    DayPrompt(root, "DayStart", HudIcons::Sun, "ui.hud.新的一天", "ui.hud.开店提示");
}

void TipBox(GameObject* parent) {
    ui::Image* box = UiKit::AddImage(parent, UI_Hud::TipsRootName, TipColour, TipSize.y * 0.5f);
    // Below the corner clusters and above the day prompts, in a wide and in a tall window.
    UiKit::PlaceCentered(box->rectTransform(), {0.5f, 0.66f}, {0.0f, 0.0f}, TipSize);
    ui::Text* text = UiKit::AddText(box->gameObject(), UI_Hud::TipsTextName, "", TipTextSize, pal::Paper,
                                    ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    text->rectTransform()->FillParent();
    text->rectTransform()->SetOffsetMin({40.0f, 0.0f});
    text->rectTransform()->SetOffsetMax({-40.0f, 0.0f});
    // The insets of 40 on each side leave 700 of the box's 780 units; a tip too long for that
    // shrinks from size 34, but not below 26.
    text->SetBestFit(true, 26.0f, TipTextSize);
}

void MoneyChangeTemplate(GameObject* parent) {
    GameObject* change = GameObject::Create(UI_Hud::MoneyChangeName, parent);
    change->AddComponent<ui::RectTransform>()->Place({0.0f, 1.0f}, {0.0f, 0.0f}, MoneyChangeSize);
    ui::Image* box = UiKit::AddImage(change, UI_Hud::MoneyChangeBoxName, vec4(1.0f, 1.0f, 1.0f, 0.92f),
                                     MoneyChangeSize.y * 0.5f);
    box->rectTransform()->FillParent();
    ui::Text* text = UiKit::AddText(box->gameObject(), UI_Hud::MoneyChangeTextName, "", 38.0f, GainColour,
                                    ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    text->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    text->rectTransform()->FillParent();
    change->SetActive(false);
}

}  // namespace

void HudScreen::Register() {
    // The sprites have to be registered before Build asks for them by key, which happens once the
    // canvas calls the builder.
    HudIcons::RegisterAll();
    MainCanvas::AddScreen(Name, E_UIRootType::置顶, [](GameObject* root) { return Build(root); });
}

GameObject* HudScreen::Build(GameObject* root) {
    GameObject* screen = GameObject::Create(Name, root);
    screen->AddComponent<ui::RectTransform>()->FillParent();

    // Always shown: who the player is and what they have.
    GameObject* status = GameObject::Create("StatusRoot", screen);
    // The two rows of cards need 96 + 18 + 84 = 198 of the 220 height. That 220 is written out
    // again in the offsets of the delivery panel and of both wide buttons, so change all of them
    // together.
    Pin(status, {0.0f, 1.0f}, {Margin, -24.0f}, {MoneyCardSize.x + CardGap + EnergyCardSize.x, 220.0f});
    LevelCard(status);
    MoneyCard(status);
    EnergyCard(status);
    ClockCard(screen);

    // Hidden while the shop computer is open.
    GameObject* second = UiKit::AddGroup(screen, UI_Hud::SecondLayoutRootName);
    GameObject* delivery = GameObject::Create(UI_Hud::GoodsDeliveryInfoName, second);
    // The panel's top lies 24 + 220 + 84 + 36 = 364 units down, while the wide buttons above it
    // end at 328.
    Pin(delivery, {0.0f, 1.0f}, {Margin, -(24.0f + 220.0f + PillButtonSize.y + 2 * CardGap)},
        DeliveryHomeSize);
    DeliveryInfoWidget::Build(delivery);
    DayPrompts(second);

    GameObject* third = UiKit::AddGroup(screen, UI_Hud::ThirdLayoutRootName);
    IconRow(third);
    PillButton(third, UI_Hud::ShopButtonName, "ui.hud.商店", HudIcons::Cart, pal::Teal,
               {Margin, -(24.0f + 220.0f)});
    PillButton(third, UI_Hud::OffersButtonName, "ui.hud.福利", HudIcons::Coin, pal::Orange,
               {Margin + PillButtonSize.x + CardGap, -(24.0f + 220.0f)});

    // Added after both groups and outside them, so a tip stays when either one is hidden.
    TipBox(screen);
    MoneyChangeTemplate(screen);

    auto* hud = screen->AddComponent<UI_Hud>();
    // The template's text already starts in the gain colour; handing over both colours keeps their
    // values in this one place.
    hud->gainColour = GainColour;
    hud->spendColour = SpendColour;
    return screen;
}

}  // namespace mm::content
