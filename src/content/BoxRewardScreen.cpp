/*
 * Lays out the box reward screen: a centred card with the gift, the amount on offer, a button with
 * a video icon and a close button. Register gives MainCanvas the builder, and Build creates the
 * tree and then adds UI_BoxReward to it. The amount and the two buttons carry names from constants
 * of that component, and the amount text is left for it to fill.
 */
#include "content/BoxRewardScreen.h"

#include "content/HudIcons.h"
#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "progression/UI_BoxReward.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;

// Passed both when the card is created and when it is placed. The title and description widths
// derive from it, while the vertical positions are fixed distances.
constexpr vec2 CardSize{760.0f, 700.0f};
constexpr vec2 AdSize{420.0f, 100.0f};

}  // namespace

void BoxRewardScreen::Register() {
    // Done before the screen is added, because the builder refers to these icons by name.
    HudIcons::RegisterAll();
    MainCanvas::AddScreen(
        Name, E_UIRootType::置顶, [](GameObject* root) { return Build(root); }, 4);
}

GameObject* BoxRewardScreen::Build(GameObject* root) {
    GameObject* screen = UiKit::ModalScreen(root, Name);
    GameObject* card = UiKit::AddCard(screen, "Card", pal::Paper, CardSize, 40.0f);
    UiKit::PlaceCentered(card, {0.5f, 0.5f}, {0.0f, 0.0f}, CardSize);

    ui::Text* title = UiKit::AddLocalizedText(card, "Title", "ui.宝箱.标题", 56.0f, pal::TomatoRed,
                                              ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    UiKit::PlaceCentered(title->rectTransform(), {0.5f, 1.0f}, {0.0f, -70.0f}, {CardSize.x - 160.0f, 70.0f});
    // Created before the gift so that it is drawn behind it. Both share a centre, and 230 against
    // 180 leaves a rim of 25 on each side.
    ui::Image* glow = UiKit::AddImage(card, "Glow", pal::Butter, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(glow->rectTransform(), {0.5f, 1.0f}, {0.0f, -230.0f}, {230.0f, 230.0f});
    ui::Image* gift = UiKit::AddImage(card, "Gift", pal::White, 0.0f, HudIcons::Gift);
    UiKit::PlaceCentered(gift->rectTransform(), {0.5f, 1.0f}, {0.0f, -230.0f}, {180.0f, 180.0f});

    ui::Image* coin = UiKit::AddImage(card, "Coin", pal::White, 0.0f, HudIcons::Coin);
    // Coin and count form one line: the coin covers -142 to -78 from the middle and the
    // left-aligned count starts at 50 - 125 = -75, right beside it.
    UiKit::PlaceCentered(coin->rectTransform(), {0.5f, 1.0f}, {-110.0f, -392.0f}, {64.0f, 64.0f});
    ui::Text* count = UiKit::AddText(card, UI_BoxReward::CountTextName, "", 60.0f, pal::DeepTeal,
                                     ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    UiKit::PlaceCentered(count->rectTransform(), {0.5f, 1.0f}, {50.0f, -392.0f}, {250.0f, 72.0f});
    ui::Text* line = UiKit::AddLocalizedText(card, "Description", "ui.宝箱.描述", 30.0f, pal::SoftInk,
                                             ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    UiKit::PlaceCentered(line->rectTransform(), {0.5f, 1.0f}, {0.0f, -470.0f}, {CardSize.x - 100.0f, 60.0f});

    ui::Button* ad =
        UiKit::AddButton(card, UI_BoxReward::AdButtonName, "ui.宝箱.领取", pal::Orange, pal::Paper, AdSize);
    UiKit::PlaceCentered(ad->gameObject(), {0.5f, 0.0f}, {0.0f, 90.0f}, AdSize);
    // A child of the button, so it moves and hides with it.
    ui::Image* video = UiKit::AddImage(ad->gameObject(), "Video", pal::White, 0.0f, HudIcons::Video);
    UiKit::PlaceCentered(video->rectTransform(), {0.0f, 0.5f}, {56.0f, 0.0f}, {60.0f, 60.0f});

    ui::Button* close =
        UiKit::AddButton(card, UI_BoxReward::CloseButtonName, "", pal::TomatoRed, pal::Paper, {84.0f, 84.0f});
    UiKit::PlaceCentered(close->gameObject(), {1.0f, 1.0f}, {-60.0f, -60.0f}, {84.0f, 84.0f});
    ui::Text* cross = UiKit::AddText(close->gameObject(), "Cross", "×", 44.0f, pal::Paper,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    cross->rectTransform()->FillParent();

    // Added last, so that the named parts are already in place when the component starts.
    screen->AddComponent<UI_BoxReward>();
    return screen;
}

}  // namespace mm::content
