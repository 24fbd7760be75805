/*
 * Builds the end-of-day report as a tree of UI objects and leaves its figures to UI_DailySettle.
 * Register hands MainCanvas a callback, and the tree is made when that callback is called with a
 * root. Layout and component are joined by names: the title, the value texts and both buttons
 * carry constants that UI_DailySettle declares, so those constants are the ones to keep when
 * objects are moved or replaced. The component goes on last, once the whole tree stands.
 */
#include "content/DailySettleScreen.h"

#include <array>

#include "content/HudIcons.h"
#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "customers/UI_DailySettle.h"
#include "framework/LocalizeString.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;

constexpr vec2 CardSize{900.0f, 860.0f};
constexpr float CardRadius = 36.0f;
constexpr float HeaderHeight = 150.0f;
constexpr float RowHeight = 74.0f;
// Offsets from the card's top edge are negative downwards: the rows start 30 below the header, at
// -150 - 30 = -180.
constexpr float RowsTop = -HeaderHeight - 30.0f;
constexpr float FigureTextSize = 40.0f;
constexpr float RowLabelSize = 32.0f;
constexpr vec2 ButtonSize{380.0f, 96.0f};
constexpr float VideoIconSize = 60.0f;
constexpr vec4 RowStripe{0.86f, 0.78f, 0.66f, 0.22f};
constexpr vec4 Positive{0.16f, 0.55f, 0.27f, 1.0f};
constexpr vec4 Negative{0.80f, 0.22f, 0.18f, 1.0f};

// Ties a caption's string-table key to the object name its figure gets. The order of the table is
// the order on screen, from top to bottom.
struct Row {
    const char* labelKey;
    const char* valueName;
};
constexpr std::array<Row, 6> Rows{{
    {"ui.日结.顾客", UI_DailySettle::CustomersTextName},
    {"ui.日结.收入", UI_DailySettle::IncomeTextName},
    {"ui.日结.进货成本", UI_DailySettle::SuppiyCostTextName},
    {"ui.日结.其他支出", UI_DailySettle::OtherCopsTextName},
    {"ui.日结.利润", UI_DailySettle::ProfitTextName},
    {"ui.日结.余额", UI_DailySettle::BlanceTextName},
}};

}  // namespace

void DailySettleScreen::Register() {
    // The icons go in before the screen is added, because Build asks for the calendar and video
    // sprites.
    HudIcons::RegisterAll();
    MainCanvas::AddScreen(
        Name, E_UIRootType::置顶, [](GameObject* root) { return Build(root); }, 10);
}

GameObject* DailySettleScreen::Build(GameObject* root) {
    // The backdrop takes every touch: the shop waits while the report shows.
    GameObject* screen = UiKit::ModalScreen(root, Name);

    GameObject* card = UiKit::AddCard(screen, "Card", pal::Paper, CardSize, CardRadius);
    UiKit::PlaceCentered(card->GetComponent<ui::RectTransform>(), {0.5f, 0.5f}, {0.0f, 20.0f}, CardSize);
    ui::Image* header = UiKit::AddImage(card, "Header", pal::Teal, CardRadius);
    header->rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // With the anchors on the card's top corners and the pivot on the top edge, a width delta of 0
    // means the card's own width, and the height hangs down from the top.
    header->rectTransform()->SetPivot({0.5f, 1.0f});
    header->rectTransform()->SetSizeDelta({0.0f, HeaderHeight});
    header->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
    ui::Image* icon = UiKit::AddImage(header->gameObject(), "Icon", pal::White, 0.0f, HudIcons::Calendar);
    icon->SetPreserveAspect(true);
    UiKit::PlaceCentered(icon->rectTransform(), {0.0f, 0.5f}, {90.0f, 0.0f}, {92.0f, 92.0f});
    ui::Text* title = UiKit::AddText(header->gameObject(), UI_DailySettle::DaysTitleName, "", 52.0f,
                                     pal::Paper, ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    title->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    title->rectTransform()->FillParent();
    title->gameObject()->AddComponent<LocalizeString>()->SetEntry(GameStringTable, "ui.日结.标题");

    for (std::size_t i = 0; i < Rows.size(); ++i) {
        // The half row turns a row's top into its centre: row 0 lies at -180 - 37 = -217 and row 5
        // at -180 - 407 = -587. The last row so ends at -624, clear of the button bar, whose top
        // is at -722.
        const float y = RowsTop - RowHeight * (static_cast<float>(i) + 0.5f);
        if (i % 2 == 0) {
            ui::Image* stripe = UiKit::AddImage(card, "Stripe", RowStripe, 16.0f);
            UiKit::PlaceCentered(stripe->rectTransform(), {0.5f, 1.0f}, {0.0f, y},
                                 {CardSize.x - 80.0f, RowHeight});
        }
        ui::Text* label = UiKit::AddLocalizedText(card, "Label", Rows[i].labelKey, RowLabelSize, pal::SoftInk,
                                                  ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
        UiKit::PlaceCentered(label->rectTransform(), {0.0f, 1.0f}, {300.0f, y}, {440.0f, RowHeight});
        ui::Text* value = UiKit::AddText(card, Rows[i].valueName, "", FigureTextSize, pal::Ink,
                                         ui::TextAnchor::MiddleRight, ui::FontStyle::Bold);
        // A long sum stays on one line and may run past its 360 wide box instead of wrapping.
        value->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
        UiKit::PlaceCentered(value->rectTransform(), {1.0f, 1.0f}, {-250.0f, y}, {360.0f, RowHeight});
    }

    GameObject* bar = GameObject::Create(ButtonBarName, card);
    UiKit::PlaceCentered(bar->AddComponent<ui::RectTransform>(), {0.5f, 0.0f}, {0.0f, 90.0f},
                         {CardSize.x - 80.0f, ButtonSize.y});
    ui::Button* start = UiKit::AddButton(bar, UI_DailySettle::BackButtonName, "ui.日结.开始新的一天",
                                         pal::Teal, pal::Paper, ButtonSize);
    // The bar is 820 wide, so two buttons of 380 at its ends leave a gap of 60 between them.
    UiKit::PlaceCentered(start->gameObject()->GetComponent<ui::RectTransform>(), {1.0f, 0.5f},
                         {-ButtonSize.x * 0.5f, 0.0f}, ButtonSize);
    ui::Button* more = UiKit::AddButton(bar, UI_DailySettle::MoreProfitButtonName, "ui.日结.更多利润",
                                        pal::Orange, pal::Paper, ButtonSize);
    UiKit::PlaceCentered(more->gameObject()->GetComponent<ui::RectTransform>(), {0.0f, 0.5f},
                         {ButtonSize.x * 0.5f, 0.0f}, ButtonSize);
    // The bonus is paid for watching a video: the button carries the video sign the shop's offers use.
    if (GameObject* label = more->gameObject()->FindChild("Label"))
        label->GetComponent<ui::RectTransform>()->SetOffsetMin({VideoIconSize + 20.0f, 0.0f});
    ui::Image* video = UiKit::AddImage(more->gameObject(), "Video", pal::White, 0.0f, HudIcons::Video);
    video->SetPreserveAspect(true);
    video->SetRaycastTarget(false);
    UiKit::PlaceCentered(video->rectTransform(), {0.0f, 0.5f}, {VideoIconSize * 0.5f + 28.0f, 0.0f},
                         vec2(VideoIconSize));

    auto* settle = screen->AddComponent<UI_DailySettle>();
    // Both colours are set after AddComponent returns, so code that runs while the component is
    // being added still sees its defaults.
    settle->positiveColour = Positive;
    settle->negativeColour = Negative;
    return screen;
}

}  // namespace mm::content
