/*
 * Lays out the pop-up shown for a new level. Register gives the main canvas the builder; Build
 * then works from the outside in: the modal screen, a card centred on it, the heading parts hung
 * from the card's top edge, the list with one template row, and the confirm button near the
 * bottom. Names shared with UI_LevelUp tie the widgets to that component, which is added when all
 * of them exist.
 */
#include "content/LevelUpScreen.h"

#include "content/HudIcons.h"
#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "framework/LocalizeString.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/VerticalLayoutGroup.h"
#include "progression/UI_LevelUp.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;

constexpr vec2 CardSize{800.0f, 800.0f};
constexpr float CardRadius = 36.0f;
constexpr vec2 ListSize{680.0f, 300.0f};
constexpr float RowHeight = 84.0f;
constexpr float RowGap = 14.0f;
constexpr vec2 OkSize{320.0f, 96.0f};

void RowTemplate(GameObject* list) {
    ui::Image* row = UiKit::AddImage(list, "Row", pal::Cream, RowHeight * 0.5f);
    // The list's layout controls the row's width and height, so the wanted height goes into the
    // layout element and not into the rectangle.
    row->gameObject()->AddComponent<ui::LayoutElement>()->SetPreferredSize(ListSize.x, RowHeight);
    ui::Text* text = UiKit::AddText(row->gameObject(), UI_LevelUp::RowTextName, "", 32.0f, pal::Ink,
                                    ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    text->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    text->rectTransform()->FillParent();
    text->rectTransform()->SetOffsetMin({36.0f, 0.0f});
    // Keeps the text's box off the button: the 68 wide face spans 82 to 14 units from the right
    // edge, so stopping at 110 leaves 28 between them.
    text->rectTransform()->SetOffsetMax({-110.0f, 0.0f});
    ui::Image* face = UiKit::AddImage(row->gameObject(), UI_LevelUp::RowButtonName, pal::Teal, 34.0f);
    // The button is pressed through its face, so the image has to take pointer hits.
    face->SetRaycastTarget(true);
    UiKit::PlaceCentered(face->rectTransform(), {1.0f, 0.5f}, {-48.0f, 0.0f}, {68.0f, 68.0f});
    face->gameObject()->AddComponent<ui::Button>()->SetTargetGraphic(face);
    ui::Text* arrow = UiKit::AddText(face->gameObject(), "Arrow", "›", 52.0f, pal::Paper,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    arrow->rectTransform()->FillParent();
    arrow->rectTransform()->SetAnchoredPosition({3.0f, 4.0f});
}

}  // namespace

void LevelUpScreen::Register() {
    HudIcons::RegisterAll();
    MainCanvas::AddScreen(
        Name, E_UIRootType::置顶, [](GameObject* root) { return Build(root); }, 5);
}

GameObject* LevelUpScreen::Build(GameObject* root) {
    GameObject* screen = UiKit::ModalScreen(root, Name);

    GameObject* card = UiKit::AddCard(screen, "Card", pal::Paper, CardSize, CardRadius);
    UiKit::PlaceCentered(card->GetComponent<ui::RectTransform>(), {0.5f, 0.5f}, {0.0f, 0.0f}, CardSize);
    ui::Image* glow = UiKit::AddImage(card, "Glow", vec4(1.0f, 0.88f, 0.52f, 0.9f), 0.0f, "Builtin/Circle");
    // Glow and star are both centred on the card's top edge, half above it; the glow is added
    // first so that it lies behind. The star reaches 90 units down, and the title's box starts at
    // 110.
    UiKit::PlaceCentered(glow->rectTransform(), {0.5f, 1.0f}, {0.0f, 0.0f}, {220.0f, 220.0f});
    ui::Image* star = UiKit::AddImage(card, "Star", pal::White, 0.0f, HudIcons::Star);
    star->SetPreserveAspect(true);
    UiKit::PlaceCentered(star->rectTransform(), {0.5f, 1.0f}, {0.0f, 0.0f}, {180.0f, 180.0f});

    ui::Text* title = UiKit::AddLocalizedText(card, "Title", "ui.升级.标题", 60.0f, pal::TomatoRed,
                                              ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    title->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(title->rectTransform(), {0.5f, 1.0f}, {0.0f, -150.0f}, {CardSize.x - 60.0f, 80.0f});
    ui::Text* level =
        UiKit::AddLocalizedText(card, UI_LevelUp::LevelTextName, "ui.升级.新等级", 34.0f, pal::SoftInk,
                                ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    level->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(level->rectTransform(), {0.5f, 1.0f}, {0.0f, -220.0f}, {CardSize.x - 60.0f, 50.0f});

    // The list sits in a viewport; the screen settles it 10 units up from the viewport's top.
    GameObject* viewport = GameObject::Create("Viewport", card);
    auto* viewRect = viewport->AddComponent<ui::RectTransform>();
    viewRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    viewRect->SetPivot({0.5f, 1.0f});
    viewRect->SetSizeDelta(ListSize);
    viewRect->SetAnchoredPosition({0.0f, -280.0f});
    GameObject* list = GameObject::Create(UI_LevelUp::ListName, viewport);
    auto* listRect = list->AddComponent<ui::RectTransform>();
    // Anchored along the viewport's top edge: a width delta of 0 means the full 680, and the top
    // pivot makes added height grow downwards.
    listRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    listRect->SetPivot({0.5f, 1.0f});
    listRect->SetSizeDelta({0.0f, ListSize.y});
    listRect->SetAnchoredPosition({0.0f, 0.0f});
    auto* layout = list->AddComponent<ui::VerticalLayoutGroup>();
    layout->SetSpacing(RowGap);
    layout->SetChildControlSize(true, true);
    // Rows fill the width but keep their preferred height; three of them take 3 x 84 + 2 x 14 =
    // 280 of the 300 units.
    layout->SetChildForceExpand(true, false);
    layout->SetChildAlignment(ui::TextAnchor::UpperCenter);
    // Built while the list is still empty, which makes the template its first child.
    RowTemplate(list);

    ui::Button* ok =
        UiKit::AddButton(card, UI_LevelUp::OkButtonName, "ui.通用.确定", pal::Teal, pal::Paper, OkSize);
    UiKit::PlaceCentered(ok->gameObject()->GetComponent<ui::RectTransform>(), {0.5f, 0.0f}, {0.0f, 90.0f},
                         OkSize);

    screen->AddComponent<UI_LevelUp>();
    return screen;
}

}  // namespace mm::content
