/*
 * Builds the price dialog entirely in code: a dimmed backdrop, a centred card, and on it the
 * product, four price lines, a slider with step buttons, a cost pill and the confirm button.
 * Register hands the main canvas a builder, which runs Build with the root to attach to. Build
 * only lays things out and sets starting visibility; behaviour belongs to the UI_SetValue
 * component, attached at the very end. The two sides meet through object names taken from
 * UI_SetValue's constants, so a widget must keep its constant. Creation order matters too, because
 * later siblings draw over earlier ones.
 */
#include "content/SetValueScreen.h"

#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "framework/E_UIRootType.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "menus/UI_SetValue.h"

namespace mm::content {
namespace {

namespace pal = palette;

// With positions measured from the middle, the usable area runs from -490 to 490 across and from
// -350 to 350 up. Changing the height moves the header and title with it, but the other rows have
// fixed offsets and stay where they are.
constexpr glm::vec2 CardSize{980.0f, 700.0f};
constexpr float CardRadius = 36.0f;
constexpr float TextSize = 34.0f;
constexpr float PriceSize = 56.0f;
constexpr glm::vec2 StepButtonSize{110.0f, 110.0f};
constexpr glm::vec2 OkSize{420.0f, 110.0f};
constexpr glm::vec4 Dim{0.10f, 0.08f, 0.06f, 0.55f};
// Everything on the card is placed from its middle.
constexpr glm::vec2 Middle{0.5f, 0.5f};
// Shared by the slider and both step buttons so that they stay level. The row reaches from -165 to
// -55 because the buttons are 110 high, and the cost pill below starts at -160, fitting only
// because it is narrower than the gap between the buttons.
constexpr float SliderRow = -110.0f;

// Makes a placed object without a graphic of its own. Backgrounds are added as children, so moving
// or hiding the object takes its whole group along.
GameObject* Widget(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    GameObject* g = GameObject::Create(name, parent);
    UiKit::PlaceCentered(g, anchor, at, size);
    return g;
}

// One left-aligned price line. The box is 460 wide around its centre, so a line at x 150 starts at
// -80. Its height follows the font size: 34 gives 51, 56 gives 84. A long translation runs past
// the box instead of wrapping into the next row. The text is returned so that the caller can style
// it further.
ui::Text* Line(GameObject* card, const char* name, const char* key, glm::vec2 at, float size,
               glm::vec4 color) {
    ui::Text* text = UiKit::AddLocalizedText(card, name, key, size, color, ui::TextAnchor::MiddleLeft);
    UiKit::PlaceCentered(text->gameObject(), Middle, at, {460.0f, size * 1.5f});
    text->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    return text;
}

// The track is created first so that the fill and then the handle draw above it. Its radius of 28
// is half the height of 56, which makes the ends fully round; the handle's 34 is likewise half of
// 68.
void BuildSlider(GameObject* card) {
    GameObject* root = Widget(UI_SetValue::SliderName, card, Middle, {0.0f, SliderRow}, {560.0f, 56.0f});
    UiKit::AddImage(root, "Track", pal::Sand, 28.0f)->rectTransform()->FillParent();
    auto* slider = root->AddComponent<ui::Slider>();
    GameObject* fillArea = GameObject::Create("Fill Area", root);
    fillArea->AddComponent<ui::RectTransform>()->FillParent();
    ui::Image* fill = UiKit::AddImage(fillArea, "Fill", pal::Teal, 28.0f);
    fill->rectTransform()->FillParent();
    GameObject* handleArea = GameObject::Create("Handle Slide Area", root);
    handleArea->AddComponent<ui::RectTransform>()->FillParent();
    ui::Image* handle = UiKit::AddImage(handleArea, "Handle", pal::Paper, 34.0f);
    handle->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {68.0f, 68.0f});
    handle->SetRaycastTarget(true);
    ui::Image* ring = UiKit::AddImage(handle->gameObject(), "Ring", pal::DeepTeal, 24.0f);
    ring->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f});
    // The slider component is added before its parts, so they are linked here, once both
    // rectangles exist. Without these links it would have neither a fill nor a handle to drive.
    slider->SetFillRect(fill->rectTransform());
    slider->SetHandleRect(handle->rectTransform());
}

// The sign is the same in each language, so it is plain text rather than a localized key. At x 370
// a button covers 315 to 425, leaving 35 between it and the slider's end at 280.
void BuildStepButton(GameObject* card, const char* name, const char* sign, float x) {
    ui::Button* button = UiKit::AddButton(card, name, "", pal::Teal, pal::Paper, StepButtonSize);
    UiKit::PlaceCentered(button->gameObject(), Middle, {x, SliderRow}, StepButtonSize);
    ui::Text* label = UiKit::AddText(button->gameObject(), "Sign", sign, 64.0f, pal::Paper,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    label->rectTransform()->FillParent();
}

}  // namespace

void SetValueScreen::Register() {
    MainCanvas::AddScreen(Name, E_UIRootType::置顶, [](GameObject* root) { return Build(root); });
}

GameObject* SetValueScreen::Build(GameObject* root) {
    GameObject* screen = GameObject::Create(Name, root);
    screen->AddComponent<ui::RectTransform>()->FillParent();
    ui::Image* dim = UiKit::AddImage(screen, "Dim", Dim);
    dim->rectTransform()->FillParent();
    // The backdrop takes touches, so a tap beside the card lands here and not on whatever lies
    // beneath.
    dim->SetRaycastTarget(true);

    GameObject* card = Widget("Card", screen, {0.5f, 0.5f}, {0.0f, 0.0f}, CardSize);
    ui::Image* shadow =
        UiKit::AddImage(card, "Shadow", glm::vec4(0.0f, 0.0f, 0.0f, 0.3f), 0.0f, "Builtin/SoftShadow");
    shadow->SetType(ui::ImageType::Sliced);
    shadow->rectTransform()->FillParent();
    // Fill first, then push the edges out: 24 at each side, 34 below and 14 above. The uneven pair
    // makes the shadow appear to fall downwards.
    shadow->rectTransform()->SetOffsetMin({-24.0f, -34.0f});
    shadow->rectTransform()->SetOffsetMax({24.0f, 14.0f});
    UiKit::AddImage(card, "Face", pal::Cream, CardRadius)->rectTransform()->FillParent();
    ui::Image* header = UiKit::AddImage(card, "Header", pal::TomatoRed, CardRadius);
    UiKit::PlaceCentered(header->gameObject(), Middle, {0.0f, CardSize.y * 0.5f - 50.0f},
                         {CardSize.x, 100.0f});
    ui::Text* title = UiKit::AddLocalizedText(card, "Title", "ui.定价.标题", 44.0f, pal::Paper,
                                              ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    UiKit::PlaceCentered(title->gameObject(), Middle, {0.0f, CardSize.y * 0.5f - 50.0f}, {600.0f, 80.0f});

    // The product: its image on a round plate, its name beneath.
    ui::Image* plate = UiKit::AddImage(card, "Plate", pal::Paper, 110.0f);
    UiKit::PlaceCentered(plate->gameObject(), Middle, {-270.0f, 125.0f}, {220.0f, 220.0f});
    ui::Image* logo = UiKit::AddImage(card, UI_SetValue::LogoName, pal::White);
    UiKit::PlaceCentered(logo->gameObject(), Middle, {-270.0f, 125.0f}, {170.0f, 170.0f});
    ui::Text* name = UiKit::AddText(card, UI_SetValue::NameText, "", TextSize, pal::Ink,
                                    ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    UiKit::PlaceCentered(name->gameObject(), Middle, {-270.0f, -15.0f}, {360.0f, 50.0f});

    // These lines share x 150, so their left edges align at -80, clear of the plate, which ends at
    // -160. The price row is set further from its neighbours because its larger font needs a
    // taller box.
    Line(card, UI_SetValue::PurchaseText, "ui.定价.进货价", {150.0f, 200.0f}, TextSize, pal::SoftInk);
    Line(card, UI_SetValue::MarketText, "ui.定价.市场价", {150.0f, 150.0f}, TextSize, pal::SoftInk);
    Line(card, UI_SetValue::PriceText, "ui.定价.售价", {150.0f, 80.0f}, PriceSize, pal::DeepTeal)
        ->SetFontStyle(ui::FontStyle::Bold);
    Line(card, UI_SetValue::ProfitText, "ui.定价.利润", {150.0f, 10.0f}, TextSize, pal::Olive);

    BuildSlider(card);
    BuildStepButton(card, UI_SetValue::MinButton, "-", -370.0f);
    BuildStepButton(card, UI_SetValue::AddButton, "+", 370.0f);

    // The energy a high price costs: a small red pill, shown only when there is a cost.
    GameObject* cost = Widget("UseSanCount", card, Middle, {0.0f, -190.0f}, {420.0f, 60.0f});
    UiKit::AddImage(cost, "Pill", pal::TomatoRed, 30.0f)->rectTransform()->FillParent();
    ui::Text* costLabel = UiKit::AddLocalizedText(cost, "Label", "ui.定价.消耗体力", 30.0f, pal::Paper,
                                                  ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    costLabel->rectTransform()->Place({0.0f, 0.5f}, {150.0f, 0.0f}, {260.0f, 50.0f});
    ui::Text* costText = UiKit::AddText(cost, UI_SetValue::CostText, "0", 36.0f, pal::Paper,
                                        ui::TextAnchor::MiddleRight, ui::FontStyle::Bold);
    costText->rectTransform()->Place({1.0f, 0.5f}, {-60.0f, 0.0f}, {100.0f, 50.0f});
    // Hiding the parent hides the pill, label and number together. It starts hidden, since no
    // price has been chosen while the layout is being built.
    cost->SetActive(false);

    ui::Button* ok =
        UiKit::AddButton(card, UI_SetValue::OkButton, "ui.定价.确定", pal::Teal, pal::Paper, OkSize);
    UiKit::PlaceCentered(ok->gameObject(), Middle, {0.0f, -275.0f}, OkSize);
    // The tutorial's hint on the confirm button (shown only while the tutorial asks for a price): the same
    // mustard ring and dot as the hints over the shop-floor buttons, off the button's right end.
    ui::Image* hand = UiKit::AddImage(card, UI_SetValue::HandName, pal::Mustard, 0.0f, "Builtin/Ring");
    // The x works out as 210 - 20 = 190, so the ring covers 145 to 235 and straddles the button's
    // right edge at 210. It follows OkSize if the button is resized, but the -275 must be kept
    // equal to the button's own.
    UiKit::PlaceCentered(hand->gameObject(), Middle, {OkSize.x * 0.5f - 20.0f, -275.0f}, glm::vec2(90.0f));
    ui::Image* dot = UiKit::AddImage(hand->gameObject(), "Dot", pal::Mustard, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(dot->gameObject(), Middle, {0.0f, 0.0f}, glm::vec2(36.0f));
    hand->gameObject()->SetActive(false);

    // Attached last, so that every named child already exists whenever the component looks for it.
    screen->AddComponent<UI_SetValue>();
    return screen;
}

}  // namespace mm::content
