/*
 * Lays out three small modal screens from shared pieces: a card, an icon disc on its top edge, a
 * title with a line of text, and buttons along the bottom. Register adds one builder per screen to
 * MainCanvas, which calls it later with the root to build under. Each builder makes the backdrop
 * and card first, then the widgets, and attaches the screen's script last, when the named children
 * exist. Widget names mostly come from the script classes, so layout and script share one
 * spelling.
 */
#include "content/MinorScreens.h"

#include <string>

#include "content/HudIcons.h"
#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "host/GameObject.h"
#include "host/anim/Animation.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "menus/UI_RateUs.h"
#include "menus/UI_Share.h"
#include "menus/UI_Sidebar.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;

// Texts takes its widths from this size for the share card too, so the two cards need the same
// width; their heights may differ.
constexpr vec2 CardSize{860.0f, 640.0f};
// The share card has no reward or stars between its text and its buttons.
constexpr vec2 ShareCardSize{860.0f, 520.0f};
constexpr float CardRadius = 40.0f;
constexpr vec2 ActionSize{320.0f, 100.0f};
constexpr vec2 CloseSize{80.0f, 80.0f};
constexpr float IconDisc = 190.0f;
constexpr vec2 StarSize{120.0f, 120.0f};

// The object name "Card" is also the target of the opening animation in BuildRateUs, so the two
// must change together.
GameObject* Card(GameObject* screen, vec2 size = CardSize) {
    GameObject* card = UiKit::AddCard(screen, "Card", pal::Paper, size, CardRadius);
    UiKit::PlaceCentered(card, {0.5f, 0.5f}, {0.0f, -30.0f}, size);
    return card;
}

// The glow is added before the disc because later siblings draw on top. At 226 across against the
// disc's 190, it shows as a rim 18 wide. The icon is a child of the disc and takes 0.6 of it, 114
// units.
void Icon(GameObject* card, const char* sprite, const vec4& disc) {
    ui::Image* glow = UiKit::AddImage(card, "Glow", vec4(1.0f, 0.88f, 0.52f, 0.9f), 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(glow->rectTransform(), {0.5f, 1.0f}, {0.0f, 0.0f},
                         {IconDisc + 36.0f, IconDisc + 36.0f});
    ui::Image* circle = UiKit::AddImage(card, "IconDisc", disc, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(circle->rectTransform(), {0.5f, 1.0f}, {0.0f, 0.0f}, {IconDisc, IconDisc});
    ui::Image* icon = UiKit::AddImage(circle->gameObject(), "Icon", pal::White, 0.0f, sprite);
    icon->SetPreserveAspect(true);
    UiKit::PlaceCentered(icon->rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                         {IconDisc * 0.6f, IconDisc * 0.6f});
}

// Both lines hang from the card's top edge, so they keep their distance from the icon whatever the
// card's height. On an 860 wide card the title box is 800 wide and the text box 740.
void Texts(GameObject* card, const char* titleKey, const char* textKey) {
    ui::Text* title = UiKit::AddLocalizedText(card, "Title", titleKey, 54.0f, pal::DeepTeal,
                                              ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    // A title longer than its box runs past the sides instead of wrapping into the text below.
    title->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(title->rectTransform(), {0.5f, 1.0f}, {0.0f, -160.0f}, {CardSize.x - 60.0f, 76.0f});
    ui::Text* text =
        UiKit::AddLocalizedText(card, "Text", textKey, 34.0f, pal::SoftInk, ui::TextAnchor::MiddleCenter);
    UiKit::PlaceCentered(text->rectTransform(), {0.5f, 1.0f}, {0.0f, -255.0f}, {CardSize.x - 120.0f, 100.0f});
}

// Places a button 90 above the card's bottom edge, shifted sideways by x from the middle. Buttons
// given the same x land on top of each other.
ui::Button* Action(GameObject* card, const char* name, const char* key, const vec4& color, float x) {
    ui::Button* button = UiKit::AddButton(card, name, key, color, pal::Paper, ActionSize);
    UiKit::PlaceCentered(button->gameObject(), {0.5f, 0.0f}, {x, 90.0f}, ActionSize);
    return button;
}

// The cross is a separate text child stretched over the button. Its small upward shift is set
// after the stretch, so that the stretch cannot undo it.
void Close(GameObject* card, const char* name) {
    ui::Button* close = UiKit::AddButton(card, name, "", pal::TomatoRed, pal::Paper, CloseSize);
    UiKit::PlaceCentered(close->gameObject(), {1.0f, 1.0f}, {-70.0f, -70.0f}, CloseSize);
    ui::Text* cross = UiKit::AddText(close->gameObject(), "Cross", "×", 58.0f, pal::Paper,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    cross->rectTransform()->FillParent();
    cross->rectTransform()->SetAnchoredPosition({0.0f, 4.0f});
}

}  // namespace

void MinorScreens::Register() {
    // NoticeScreens::Register makes this call as well, so neither registration depends on the
    // other having run first. Draw order 7 puts these screens above the notices, which use 6;
    // among themselves they stack in the order added here.
    HudIcons::RegisterAll();
    MainCanvas::AddScreen(
        SidebarName, E_UIRootType::置顶, [](GameObject* root) { return BuildSidebar(root); }, 7);
    MainCanvas::AddScreen(
        RateUsName, E_UIRootType::置顶, [](GameObject* root) { return BuildRateUs(root); }, 7);
    MainCanvas::AddScreen(
        ShareName, E_UIRootType::置顶, [](GameObject* root) { return BuildShare(root); }, 7);
}

// The two action buttons and the "done" label share one spot at the bottom of the card. Nothing
// here hides any of them, so which one shows is left to the script.
GameObject* MinorScreens::BuildSidebar(GameObject* root) {
    GameObject* screen = UiKit::ModalScreen(root, SidebarName);
    GameObject* card = Card(screen);
    Icon(card, HudIcons::Sidebar, pal::Teal);
    Texts(card, "ui.侧边栏.标题", "ui.侧边栏.描述");
    Close(card, UI_Sidebar::CloseButtonName);

    // The reward: a coin and its amount.
    ui::Image* chip = UiKit::AddImage(card, "Reward", pal::Cream, 36.0f);
    UiKit::PlaceCentered(chip->rectTransform(), {0.5f, 1.0f}, {0.0f, -360.0f}, {260.0f, 72.0f});
    ui::Image* coin = UiKit::AddImage(chip->gameObject(), "Coin", pal::White, 0.0f, HudIcons::Coin);
    coin->SetPreserveAspect(true);
    UiKit::PlaceCentered(coin->rectTransform(), {0.0f, 0.5f}, {48.0f, 0.0f}, {56.0f, 56.0f});
    ui::Text* amount = UiKit::AddText(chip->gameObject(), "Amount", "+50", 40.0f, pal::Ink,
                                      ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    // Moved 30 to the right to clear the coin. In the 260 wide chip the coin covers 20 to 76 from
    // the left and this box 80 to 240.
    UiKit::PlaceCentered(amount->rectTransform(), {0.5f, 0.5f}, {30.0f, 0.0f}, {160.0f, 60.0f});

    Action(card, UI_Sidebar::GoToSidebarButtonName, "ui.侧边栏.前往", pal::Teal, 0.0f);
    Action(card, UI_Sidebar::GetRewardButtonName, "ui.通用.领取", pal::Orange, 0.0f);
    ui::Text* done = UiKit::AddLocalizedText(card, UI_Sidebar::GetFinishName, "ui.侧边栏.已领取", 36.0f,
                                             pal::Leaf, ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    done->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(done->rectTransform(), {0.5f, 0.0f}, {0.0f, 90.0f}, {CardSize.x - 80.0f, 80.0f});

    screen->AddComponent<UI_Sidebar>();
    return screen;
}

// Builds the rating card with its row of stars, two buttons in one shared spot and the opening
// clip, which is stored here but not played.
GameObject* MinorScreens::BuildRateUs(GameObject* root) {
    GameObject* screen = UiKit::ModalScreen(root, RateUsName);
    GameObject* card = Card(screen);
    Icon(card, HudIcons::Star, pal::Mustard);
    Texts(card, "ui.评价.标题", "ui.评价.描述");

    GameObject* stars = GameObject::Create(UI_RateUs::StarContentName, card);
    // Five stars of 120 with four gaps of 20 make a row 680 wide, which fits the 860 card.
    UiKit::PlaceCentered(stars, {0.5f, 1.0f}, {0.0f, -375.0f},
                         {StarSize.x * StarCount + 20.0f * (StarCount - 1), StarSize.y});
    for (int i = 0; i < StarCount; ++i) {
        // Centres the row on its middle star: index 0 gives (0 - 2) * 140 = -280, index 2 gives 0
        // and index 4 gives 280.
        const float x = (static_cast<float>(i) - (StarCount - 1) * 0.5f) * (StarSize.x + 20.0f);
        // A fully transparent image that serves as the touch area and as the button's target
        // graphic; the visible stars are its children.
        ui::Image* hit = UiKit::AddImage(stars, "Star" + std::to_string(i), vec4(1.0f, 1.0f, 1.0f, 0.0f));
        UiKit::PlaceCentered(hit->rectTransform(), {0.5f, 0.5f}, {x, 0.0f}, StarSize);
        hit->SetRaycastTarget(true);
        hit->gameObject()->AddComponent<ui::Button>()->SetTargetGraphic(hit);
        ui::Image* empty = UiKit::AddImage(hit->gameObject(), "Empty", pal::Sand, 0.0f, HudIcons::Star);
        empty->SetPreserveAspect(true);
        empty->rectTransform()->FillParent();
        // Lies exactly over the empty star and starts at alpha 0, so raising its alpha fills the
        // star without moving anything.
        ui::Image* full =
            UiKit::AddImage(hit->gameObject(), UI_RateUs::StarImageName, pal::White, 0.0f, HudIcons::Star);
        full->SetPreserveAspect(true);
        full->rectTransform()->FillParent();
        full->SetAlpha(0.0f);
    }

    Action(card, UI_RateUs::OkButtonName, "ui.评价.确定", pal::Teal, 0.0f);
    Action(card, UI_RateUs::NextTimeButtonName, "ui.评价.下次", pal::SoftInk, 0.0f);

    // The card pops open on every show.
    auto* animation = screen->AddComponent<Animation>();
    // The track finds its object by the name "Card" below the screen, so the backdrop does not
    // scale. Over 0.45 seconds the card grows from 0.6 to full size, and the OutBack easing
    // carries it slightly past 1 before it settles.
    AnimationClip open;
    open.name = UI_RateUs::OpenClipName;
    open.length = OpenSeconds;
    open.AddTrack("Card", TrackProperty::LocalScale, glm::vec3(0.6f), glm::vec3(1.0f), Ease::OutBack);
    animation->AddClip(std::move(open));

    screen->AddComponent<UI_RateUs>();
    return screen;
}

// The buttons stand side by side here: centres at -190 and 190 with a width of 320 leave a gap of
// 60 between them. There is no close cross, so cancel is the way out that this layout offers.
GameObject* MinorScreens::BuildShare(GameObject* root) {
    GameObject* screen = UiKit::ModalScreen(root, ShareName);
    GameObject* card = Card(screen, ShareCardSize);
    Icon(card, HudIcons::Recording, pal::TomatoRed);
    Texts(card, "ui.分享.标题", "ui.分享.描述");
    Action(card, UI_Share::CancelButtonName, "ui.通用.取消", pal::SoftInk, -190.0f);
    Action(card, UI_Share::ShareButtonName, "ui.分享.分享", pal::Teal, 190.0f);
    screen->AddComponent<UI_Share>();
    return screen;
}

}  // namespace mm::content
