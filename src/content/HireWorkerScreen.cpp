/*
 * Builds the hire screen's widget tree in code and hands the main canvas a builder for it. Build
 * lays the card out from top to bottom, with small helpers making the chips, the step buttons, the
 * slider and the price pills, and then puts UI_BuyWoker on the finished screen. The names taken
 * from that class tie the layout to the behaviour, so they have to stay its constants. Offsets run
 * from an anchor on the parent to the centre of the part, with y growing upwards, so rows hung
 * from the top edge have a negative y.
 */
#include "content/HireWorkerScreen.h"

#include <string>

#include "content/FitToWidth.h"
#include "content/HudIcons.h"
#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "customers/UI_BuyWoker.h"
#include "customers/WokerRules.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;
using W = UI_BuyWoker;

// The sizes depend on each other: four chips of 210 with three gaps of 20 take 900 units, which
// fits the period row of 1040 - 80 = 960.
constexpr vec2 CardSize{1040.0f, 900.0f};
constexpr float CardRadius = 44.0f;
constexpr vec2 ChipSize{210.0f, 108.0f};
constexpr float ChipGap = 20.0f;
constexpr vec2 StepSize{84.0f, 84.0f};
constexpr float SliderWidth = 560.0f;
constexpr vec2 PriceSize{300.0f, 96.0f};
constexpr vec2 HireSize{420.0f, 110.0f};

// A chip of the period row: sand, teal while chosen, with the days and, for a discount, an orange tag.
void PeriodChip(GameObject* row, int index, ui::ToggleGroup* group) {
    // The day count both names the chip and picks its text, so 7 gives Period.7 and the text key
    // ending in 7; a new entry in DefaultDays also needs its text. The index has to be valid in
    // DefaultDays and DefaultDayDiscounts alike.
    const std::string n = std::to_string(woker::DefaultDays[static_cast<std::size_t>(index)]);
    ui::Image* chip = UiKit::AddImage(row, "Period." + n, pal::Cream, 30.0f);
    // Centres the row for exactly four chips: the step is 210 + 20 = 230, so indices 0 to 3 land
    // at -345, -115, 115 and 345. Another number of chips needs another middle than 1.5.
    const float x = (static_cast<float>(index) - 1.5f) * (ChipSize.x + ChipGap);
    UiKit::PlaceCentered(chip->rectTransform(), {0.5f, 0.5f}, {x, 0.0f}, ChipSize);
    chip->SetRaycastTarget(true);
    auto* toggle = chip->gameObject()->AddComponent<ui::Toggle>();
    toggle->SetTargetGraphic(chip);
    // The teal face is the toggle's graphic. It is made before the days text so that the text lies
    // over it.
    ui::Image* on = UiKit::AddImage(chip->gameObject(), "On", pal::Teal, 30.0f);
    on->rectTransform()->FillParent();
    toggle->SetGraphic(on);
    toggle->SetGroup(group);
    ui::Text* days = UiKit::AddLocalizedText(chip->gameObject(), "Days", "ui.雇佣.天数." + n, 34.0f, pal::Ink,
                                             ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    UiKit::PlaceCentered(days->rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {ChipSize.x - 16.0f, 60.0f});
    // A child of the teal face, so this light inset belongs to the chosen look; it stays 5 units
    // in from each edge.
    ui::Image* ring = UiKit::AddImage(on->gameObject(), "Days.Shade", vec4(1.0f, 1.0f, 1.0f, 0.16f), 26.0f);
    ring->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {ChipSize.x - 10.0f, ChipSize.y - 10.0f});
    const int discount = woker::DefaultDayDiscounts[static_cast<std::size_t>(index)];
    // A discount of zero gets no tag. The tag's centre lies 30 in from the chip's right edge and
    // it is 96 wide, so it sticks out by 18, just less than the gap of 20 to the next chip.
    if (discount > 0) {
        ui::Image* tag = UiKit::AddImage(chip->gameObject(), "Discount", pal::Orange, 18.0f);
        UiKit::PlaceCentered(tag->rectTransform(), {1.0f, 1.0f}, {-30.0f, 4.0f}, {96.0f, 40.0f});
        ui::Text* off = UiKit::AddText(tag->gameObject(), "Off", "-" + std::to_string(discount) + "%", 26.0f,
                                       pal::Paper, ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
        off->rectTransform()->FillParent();
    }
}

ui::Button* StepButton(GameObject* row, const char* name, const char* sign, float x) {
    ui::Button* button = UiKit::AddButton(row, name, "", pal::Teal, pal::Paper, StepSize);
    UiKit::PlaceCentered(button->gameObject(), {0.5f, 0.5f}, {x, 0.0f}, StepSize);
    ui::Text* label = UiKit::AddText(button->gameObject(), "Sign", sign, 56.0f, pal::Paper,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    label->rectTransform()->FillParent();
    // The lift of 4 units comes after FillParent, which sets the rectangle that the lift then
    // moves.
    label->rectTransform()->SetAnchoredPosition({0.0f, 4.0f});
    return button;
}

void SalarySlider(GameObject* row, float x) {
    const UiKit::SliderParts parts =
        UiKit::AddSlider(row, W::SliderName, {x, 0.0f}, {SliderWidth, 40.0f}, pal::Mustard, 66.0f);
    ui::Image* coin = UiKit::AddImage(parts.knob, "Coin", pal::White, 0.0f, HudIcons::Coin);
    coin->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f});
    ui::Slider* slider = parts.slider;
    // The range is the worker's; this holds until one is offered.
    slider->SetRange(150.0f, 250.0f);
    // Set after the range so that 225 falls inside it, at (225 - 150) / 100, three quarters of the
    // track, and without notifying, as no one has moved the slider.
    slider->SetValueWithoutNotify(225.0f);
}

void Price(GameObject* group, const char* name, const char* icon, float x) {
    ui::Image* pill = UiKit::AddImage(group, std::string(name) + ".Pill", pal::DeepTeal, PriceSize.y * 0.5f);
    UiKit::PlaceCentered(pill->rectTransform(), {0.5f, 0.5f}, {x, 0.0f}, PriceSize);
    ui::Image* badge = UiKit::AddImage(pill->gameObject(), "Icon.Back", pal::Paper, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(badge->rectTransform(), {0.0f, 0.5f}, {50.0f, 0.0f}, {76.0f, 76.0f});
    ui::Image* image = UiKit::AddImage(badge->gameObject(), "Icon", pal::White, 0.0f, icon);
    UiKit::PlaceCentered(image->rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {58.0f, 58.0f});
    ui::Text* value = UiKit::AddText(pill->gameObject(), name, "0", 52.0f, pal::White,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    // The badge covers 12 to 88 from the pill's left edge, so the number is moved 40 to the right
    // and narrowed to 190, which puts it between 95 and 285 of the 300.
    UiKit::PlaceCentered(value->rectTransform(), {0.5f, 0.5f}, {40.0f, 0.0f}, {PriceSize.x - 110.0f, 80.0f});
}

}  // namespace

void HireWorkerScreen::Register() {
    // The layout names its icons by key, so they are registered along with it. Keys already in the
    // library are skipped, which makes a repeated call harmless.
    HudIcons::RegisterAll();
    MainCanvas::AddScreen(
        Name, E_UIRootType::置顶, [](GameObject* root) { return Build(root); }, 6);
}

GameObject* HireWorkerScreen::Build(GameObject* root) {
    GameObject* screen = UiKit::ModalScreen(root, Name);
    GameObject* card = UiKit::AddCard(screen, "Card", pal::Paper, CardSize, CardRadius);
    UiKit::PlaceCentered(card, {0.5f, 0.5f}, {0.0f, 0.0f}, CardSize);
    card->AddComponent<FitToWidth>();

    // The header: the worker's badge, the title and the job.
    ui::Image* band = UiKit::AddImage(card, "Header", pal::Teal, CardRadius);
    UiKit::PlaceCentered(band->rectTransform(), {0.5f, 1.0f}, {0.0f, -90.0f}, {CardSize.x - 40.0f, 150.0f});
    ui::Image* avatar =
        UiKit::AddImage(band->gameObject(), "Avatar.Back", pal::Paper, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(avatar->rectTransform(), {0.0f, 0.5f}, {100.0f, 0.0f}, {120.0f, 120.0f});
    ui::Image* person =
        UiKit::AddImage(avatar->gameObject(), "Avatar", pal::White, 0.0f, HudIcons::ServiceCashier);
    UiKit::PlaceCentered(person->rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    ui::Text* title = UiKit::AddLocalizedText(band->gameObject(), "Title", "ui.雇佣.标题", 52.0f, pal::Paper,
                                              ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    // A centre at 480 and a width of 560 put the text's left edge at 200, clear of the avatar,
    // which ends at 160. The job line uses the same pair to line up with the title.
    UiKit::PlaceCentered(title->rectTransform(), {0.0f, 0.5f}, {480.0f, 26.0f}, {560.0f, 64.0f});
    ui::Text* job = UiKit::AddLocalizedText(band->gameObject(), W::PositionTextName, "ui.雇佣.职位", 30.0f,
                                            pal::Butter, ui::TextAnchor::MiddleLeft);
    UiKit::PlaceCentered(job->rectTransform(), {0.0f, 0.5f}, {480.0f, -30.0f}, {560.0f, 44.0f});

    // The period chips.
    ui::Text* periodLabel = UiKit::AddLocalizedText(card, "Period.Label", "ui.雇佣.周期", 32.0f, pal::SoftInk,
                                                    ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    UiKit::PlaceCentered(periodLabel->rectTransform(), {0.5f, 1.0f}, {0.0f, -215.0f},
                         {CardSize.x - 120.0f, 44.0f});
    GameObject* periods = GameObject::Create(W::PeriodGroupName, card);
    UiKit::PlaceCentered(periods, {0.5f, 1.0f}, {0.0f, -305.0f}, {CardSize.x - 80.0f, ChipSize.y});
    auto* group = periods->AddComponent<ui::ToggleGroup>();
    // Made in the order of DefaultDays, so a chip's place in the row, its days and its discount
    // share one index.
    for (int i = 0; i < static_cast<int>(woker::DefaultDays.size()); ++i)
        PeriodChip(periods, i, group);

    // The daily salary.
    ui::Text* salaryLabel = UiKit::AddLocalizedText(card, "Salary.Label", "ui.雇佣.日薪", 32.0f, pal::SoftInk,
                                                    ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    // The left edge is -120 - 340 = -460, the same as the period label's, and the right edge is
    // 220, short of the pill that starts at 260.
    UiKit::PlaceCentered(salaryLabel->rectTransform(), {0.5f, 1.0f}, {-120.0f, -405.0f},
                         {CardSize.x - 360.0f, 44.0f});
    ui::Image* salaryPill = UiKit::AddImage(card, "Salary.Pill", pal::Butter, 26.0f);
    UiKit::PlaceCentered(salaryPill->rectTransform(), {0.5f, 1.0f}, {360.0f, -405.0f}, {200.0f, 56.0f});
    ui::Image* salaryCoin =
        UiKit::AddImage(salaryPill->gameObject(), "Coin", pal::White, 0.0f, HudIcons::Coin);
    UiKit::PlaceCentered(salaryCoin->rectTransform(), {0.0f, 0.5f}, {34.0f, 0.0f}, {40.0f, 40.0f});
    ui::Text* salary = UiKit::AddText(salaryPill->gameObject(), W::SalaryTextName, "", 36.0f, pal::Ink,
                                      ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    UiKit::PlaceCentered(salary->rectTransform(), {0.5f, 0.5f}, {20.0f, 0.0f}, {130.0f, 50.0f});
    GameObject* salaryRow = GameObject::Create("Salary.Row", card);
    UiKit::PlaceCentered(salaryRow, {0.5f, 1.0f}, {0.0f, -490.0f}, {CardSize.x - 80.0f, 90.0f});
    // Half the slider is 280, so the buttons sit at -360 and 360; with half a button being 42,
    // there are 38 units free on each side of the slider.
    StepButton(salaryRow, W::SubButtonName, "−", -(SliderWidth * 0.5f + 80.0f));
    SalarySlider(salaryRow, 0.0f);
    StepButton(salaryRow, W::AddButtonName, "+", SliderWidth * 0.5f + 80.0f);
    ui::Text* hint = UiKit::AddLocalizedText(card, "Salary.Hint", "ui.雇佣.说明", 26.0f, pal::SoftInk,
                                             ui::TextAnchor::MiddleCenter);
    UiKit::PlaceCentered(hint->rectTransform(), {0.5f, 1.0f}, {0.0f, -565.0f}, {CardSize.x - 100.0f, 40.0f});

    // The prices.
    GameObject* prices = GameObject::Create(W::PriceGroupName, card);
    UiKit::PlaceCentered(prices, {0.5f, 1.0f}, {0.0f, -660.0f}, {CardSize.x - 80.0f, PriceSize.y});
    Price(prices, W::CashTextName, HudIcons::Coin, -170.0f);
    Price(prices, W::SanTextName, HudIcons::Bolt, 170.0f);

    ui::Button* hire =
        UiKit::AddButton(card, W::HireButtonName, "ui.雇佣.雇佣", pal::Orange, pal::Paper, HireSize);
    // Hung from the card's bottom, unlike the rows above. It covers 40 to 150 from that edge,
    // while the prices end 708 below the top of the 900 high card, so 42 units stay free between
    // them.
    UiKit::PlaceCentered(hire->gameObject(), {0.5f, 0.0f}, {0.0f, 95.0f}, HireSize);

    // Half the button is 42 and its centre lies 30 in from the corner, so it overhangs the card by
    // 12 both ways. It also overlaps the header and is made later so as to lie on top.
    ui::Button* close =
        UiKit::AddButton(card, W::CloseButtonName, "", pal::TomatoRed, pal::Paper, {84.0f, 84.0f});
    UiKit::PlaceCentered(close->gameObject(), {1.0f, 1.0f}, {-30.0f, -30.0f}, {84.0f, 84.0f});
    ui::Text* cross = UiKit::AddText(close->gameObject(), "Cross", "×", 44.0f, pal::Paper,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    cross->rectTransform()->FillParent();

    // Added last, once the named parts it works with exist.
    screen->AddComponent<UI_BuyWoker>();
    return screen;
}

}  // namespace mm::content
