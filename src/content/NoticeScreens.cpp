/*
 * Builds the two unlock notices from a single layout that differs in name, id, icon and texts.
 * Register adds a builder for each to MainCanvas; when the canvas is built, the builder calls
 * Build with that notice's values. Build puts a card on a modal backdrop, fills it from top to
 * bottom and finishes with the generic script, which is told its id and display type here because
 * the class itself serves more than one screen.
 */
#include "content/NoticeScreens.h"

#include "content/HudIcons.h"
#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "framework/UIType.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "menus/UI_Simple.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;

// The fixed offsets in Build rely on this height. From the top, the title covers 132 to 208, the
// text 220 to 340 and the button 460 to 560, so a shorter card would push the button towards the
// text.
constexpr vec2 CardSize{820.0f, 600.0f};
constexpr float CardRadius = 36.0f;
constexpr vec2 BackSize{340.0f, 100.0f};
constexpr float IconDisc = 200.0f;

}  // namespace

// Both notices use draw order 6, one below the screens of MinorScreens, so a rating or share card
// covers a notice if both are open.
void NoticeScreens::Register() {
    HudIcons::RegisterAll();
    MainCanvas::AddScreen(
        StorgUnlockName, E_UIRootType::置顶,
        [](GameObject* root) {
            return Build(root, StorgUnlockName, E_UiId::StorgUnlock, HudIcons::Cart, "ui.解锁.仓库.标题",
                         "ui.解锁.仓库.描述");
        },
        6);
    MainCanvas::AddScreen(
        CounterUpGradeUnlockName, E_UIRootType::置顶,
        [](GameObject* root) {
            return Build(root, CounterUpGradeUnlockName, E_UiId::CounterUpGradeUnlock, HudIcons::Coin,
                         "ui.解锁.收银台.标题", "ui.解锁.收银台.描述");
        },
        6);
}

// The name becomes the screen object's name and should match the one given to AddScreen, which
// MainCanvas uses in its error messages. The title and text arguments are localisation keys, not
// the words to show.
GameObject* NoticeScreens::Build(GameObject* root, const char* name, E_UiId id, const char* icon,
                                 const char* titleKey, const char* textKey) {
    GameObject* screen = UiKit::ModalScreen(root, name);
    GameObject* card = UiKit::AddCard(screen, "Card", pal::Paper, CardSize, CardRadius);
    UiKit::PlaceCentered(card, {0.5f, 0.5f}, {0.0f, -20.0f}, CardSize);

    // Added before the disc so that it draws behind it: 240 against 200 leaves a rim 20 wide.
    ui::Image* glow = UiKit::AddImage(card, "Glow", vec4(1.0f, 0.88f, 0.52f, 0.9f), 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(glow->rectTransform(), {0.5f, 1.0f}, {0.0f, 0.0f},
                         {IconDisc + 40.0f, IconDisc + 40.0f});
    ui::Image* disc = UiKit::AddImage(card, "IconDisc", pal::Teal, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(disc->rectTransform(), {0.5f, 1.0f}, {0.0f, 0.0f}, {IconDisc, IconDisc});
    // A child of the disc, so it follows when the disc moves; 0.62 of 200 makes it 124 across,
    // inside the circle.
    ui::Image* image = UiKit::AddImage(disc->gameObject(), "Icon", pal::White, 0.0f, icon);
    image->SetPreserveAspect(true);
    UiKit::PlaceCentered(image->rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                         {IconDisc * 0.62f, IconDisc * 0.62f});

    ui::Text* title = UiKit::AddLocalizedText(card, "Title", titleKey, 56.0f, pal::TomatoRed,
                                              ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    title->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(title->rectTransform(), {0.5f, 1.0f}, {0.0f, -170.0f}, {CardSize.x - 60.0f, 76.0f});
    ui::Text* text =
        UiKit::AddLocalizedText(card, "Text", textKey, 36.0f, pal::SoftInk, ui::TextAnchor::MiddleCenter);
    UiKit::PlaceCentered(text->rectTransform(), {0.5f, 1.0f}, {0.0f, -280.0f}, {CardSize.x - 120.0f, 120.0f});

    // The object's name is taken from UI_Simple, so the layout and the script agree on which child
    // is the back button.
    ui::Button* back =
        UiKit::AddButton(card, UI_Simple::BackButtonName, "ui.引导.知道了", pal::Teal, pal::Paper, BackSize);
    UiKit::PlaceCentered(back->gameObject(), {0.5f, 0.0f}, {0.0f, 90.0f}, BackSize);

    auto* simple = screen->AddComponent<UI_Simple>();
    // The canvas data gives these generic screens their ids; kept on top, they leave the others shown.
    simple->SetUiId(id);
    simple->SetUIType(UIType{E_ShowUIMode::不处理, E_UIRootType::置顶, E_UIPlayAudio::Play});
    return screen;
}

}  // namespace mm::content
