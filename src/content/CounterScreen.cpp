/*
 * Builds the cashier's screen: a change panel with one key per denomination, an amount keypad for
 * the card terminal, and a bar with the leave and shop buttons. Register gives the main canvas the
 * function that makes the screen; Build creates the UI_Counter component first, because both panel
 * builders add their keys to its button list. A key carries its command in its object name, as a
 * group and a value with a comma between them, such as "num,7". Positions are measured from a
 * panel's top left corner, with y negative downwards.
 */
#include "content/CounterScreen.h"

#include <array>
#include <string>

#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "customers/CheckoutRules.h"
#include "customers/UI_Counter.h"
#include "data/InvariantNumber.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "shopfloor/MQButton.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;
using C = UI_Counter;

// The key sizes are fitted to this width: three keys and two gaps take 3 * 158 + 2 * 20 = 514 of
// the 600 units. A wider key needs a wider panel.
constexpr vec2 PanelSize{600.0f, 760.0f};
constexpr float PanelRadius = 36.0f;
constexpr vec2 KeySize{158.0f, 98.0f};
constexpr float KeyGap = 20.0f;
// Below the clock and the round buttons at the top right.
constexpr float PanelY = -110.0f;
constexpr float HeaderHeight = 96.0f;
// Both panels start their content here, 96 + 18 = 114 units below the panel's top edge.
constexpr float GridTop = HeaderHeight + 18.0f;
constexpr vec2 BarButtonSize{380.0f, 100.0f};
constexpr vec4 KeyShadow{0.20f, 0.14f, 0.10f, 0.25f};

// Colours and shape of a key. When round is set, AddKey uses the height alone and draws a circle.
struct Look {
    vec4 face;
    vec4 label;
    bool round;
};

// The look of a denomination button: the note's or the coin's colour.
Look MoneyLook(float value) {
    // The tests run from the highest value down and the first match wins, so their order matters.
    // A value between two steps takes the lower step's look: 2 would get the look of 1. From 0.5
    // down the keys are round.
    if (value >= 50.0f) return {{0.93f, 0.55f, 0.26f, 1.0f}, pal::Paper, false};
    if (value >= 20.0f) return {{0.40f, 0.66f, 0.44f, 1.0f}, pal::Paper, false};
    if (value >= 10.0f) return {{0.42f, 0.58f, 0.84f, 1.0f}, pal::Paper, false};
    if (value >= 5.0f) return {{0.66f, 0.46f, 0.74f, 1.0f}, pal::Paper, false};
    if (value >= 1.0f) return {{0.72f, 0.68f, 0.46f, 1.0f}, pal::Paper, false};
    if (value >= 0.5f) return {{0.92f, 0.74f, 0.28f, 1.0f}, pal::Ink, true};
    if (value >= 0.05f) return {{0.78f, 0.79f, 0.82f, 1.0f}, pal::Ink, true};
    return {{0.78f, 0.47f, 0.30f, 1.0f}, pal::Paper, true};
}

// A counter key: a rounded (or round) face with a soft shadow, a bold label, pressed look by scale. The key
// object is named with its button text.
MQButton* AddKey(GameObject* parent, const std::string& name, const std::string& label, bool localized,
                 const Look& look, vec2 at, vec2 size, float textSize) {
    const float radius = look.round ? size.y * 0.5f : 22.0f;
    // A round key is a square of the given height with half of it as radius: a 158 x 98 cell gives
    // a circle 98 across. It keeps the cell's centre, so the columns stay aligned.
    const vec2 face = look.round ? vec2(size.y) : size;
    // The shadow is a sibling made before the key, not its child. It therefore lies underneath, 6
    // units lower, and is not part of the object that carries the button.
    ui::Image* shadow = UiKit::AddImage(parent, "Shadow", KeyShadow, radius);
    UiKit::PlaceCentered(shadow->rectTransform(), {0.0f, 1.0f}, at + vec2(0.0f, -6.0f), face);
    ui::Image* image = UiKit::AddImage(parent, name, look.face, radius);
    image->SetRaycastTarget(true);
    UiKit::PlaceCentered(image->rectTransform(), {0.0f, 1.0f}, at, face);
    GameObject* key = image->gameObject();
    if (!look.round) {
        // A faint lighter panel 11 units in from each edge, for notes and function keys only.
        ui::Image* inner = UiKit::AddImage(key, "Inner", vec4(1.0f, 1.0f, 1.0f, 0.18f), 16.0f);
        UiKit::PlaceCentered(inner->rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, face - vec2(22.0f));
    }
    // With localized set, label is a localization key; otherwise it is shown as it is, as for
    // digits and money values.
    ui::Text* text = localized ? UiKit::AddLocalizedText(key, "Label", label, textSize, look.label,
                                                         ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold)
                               : UiKit::AddText(key, "Label", label, textSize, look.label,
                                                ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    text->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    text->rectTransform()->FillParent();
    auto* button = key->AddComponent<MQButton>();
    button->animationType = ButtonAnimationType::Scale;
    button->DownScale = 0.9f;
    return button;
}

// Makes the card and title strip that both panels share and returns the card for the keys to be
// added to. Anchor and pivot both sit at the middle of the right edge, so the panel keeps its
// distance from that edge at any screen width.
GameObject* AddPanel(GameObject* screen, const char* name, const char* titleKey) {
    GameObject* panel = UiKit::AddCard(screen, name, pal::Paper, PanelSize, PanelRadius);
    auto* rect = panel->GetComponent<ui::RectTransform>();
    rect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    rect->SetPivot({1.0f, 0.5f});
    // With both anchors at one point the size delta is the full size, so it is set again after the
    // anchors.
    rect->SetSizeDelta(PanelSize);
    rect->SetAnchoredPosition({C::PanelEndX, PanelY});
    ui::Image* header = UiKit::AddImage(panel, "Header", pal::Teal, PanelRadius);
    header->rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    header->rectTransform()->SetPivot({0.5f, 1.0f});
    header->rectTransform()->SetSizeDelta({0.0f, HeaderHeight});
    header->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
    ui::Text* title = UiKit::AddLocalizedText(header->gameObject(), "Title", titleKey, 44.0f, pal::Paper,
                                              ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    title->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    title->rectTransform()->FillParent();
    return panel;
}

// Gives the centre of a key cell. With top = 114, cell (0, 0) is at (123, -163); each column adds
// 178 and each row takes away 118, so cell (3, 2) is at (479, -517).
vec2 GridPoint(int row, int column, float top) {
    return {KeyGap + KeySize.x * 0.5f + static_cast<float>(column) * (KeySize.x + KeyGap) + 24.0f,
            -(top + KeySize.y * 0.5f + static_cast<float>(row) * (KeySize.y + KeyGap))};
}

void BuildMoneyPanel(GameObject* screen, C* counter) {
    GameObject* panel = AddPanel(screen, C::MoneyPanelName, "ui.收银.找零");
    const Look action{pal::Cream, pal::Ink, false};
    // Fills the grid row by row, three to a row, in the order of the denomination table.
    for (std::size_t i = 0; i < checkout::Denominations.size(); ++i) {
        const float value = checkout::Denominations[i];
        const int row = static_cast<int>(i) / 3;
        const int column = static_cast<int>(i) % 3;
        // The comma separates the two parts of the key's name, so the number itself has to be
        // written with a point, as in "cash,0.5".
        const std::string text = InvariantNumber::FormatFloat(value);
        counter->buttons.emplace_back(AddKey(panel, "cash," + text, text, false, MoneyLook(value),
                                             GridPoint(row, column, GridTop), KeySize,
                                             value < 1.0f ? 36.0f : 46.0f));
    }
    // These two keys have fixed cells in row 3, so the grid has room for ten denominations: nine
    // in rows 0 to 2 and the tenth at (3, 0). An eleventh would land under this key.
    counter->buttons.emplace_back(AddKey(panel, "function,cashback", "ui.收银.撤回", true, action,
                                         GridPoint(3, 1, GridTop), KeySize, 34.0f));
    counter->buttons.emplace_back(AddKey(panel, "function,cashclear", "ui.收银.清除", true, action,
                                         GridPoint(3, 2, GridTop), KeySize, 34.0f));
    // Spans the key columns: 600 - 2 * 44 = 512 units wide. The key sits in row 4 and ends 684
    // units down, inside the panel's 760.
    const vec2 wide{PanelSize.x - 2.0f * (KeyGap + 24.0f), KeySize.y};
    counter->buttons.emplace_back(AddKey(
        panel, "function,cashok", "ui.收银.确认", true, {pal::Teal, pal::Paper, false},
        {PanelSize.x * 0.5f, -(GridTop + 4.0f * (KeySize.y + KeyGap) + KeySize.y * 0.5f)}, wide, 44.0f));
}

// Same frame as the change panel, but with a display strip on top and lower, closer rows, as five
// rows of keys must fit below it.
void BuildKeypad(GameObject* screen, C* counter) {
    GameObject* panel = AddPanel(screen, C::PosPanelName, "ui.收银.输入金额");
    ui::Image* display = UiKit::AddImage(panel, "Display", vec4(0.70f, 0.86f, 0.70f, 1.0f), 20.0f);
    UiKit::PlaceCentered(display->rectTransform(), {0.5f, 1.0f}, {0.0f, -(GridTop + 44.0f)},
                         {PanelSize.x - 80.0f, 88.0f});
    ui::Text* number = UiKit::AddText(display->gameObject(), C::NumberTextName, "0", 64.0f, pal::Ink,
                                      ui::TextAnchor::MiddleRight, ui::FontStyle::Bold);
    // The offset is a margin of 30 plus half the width of 500, which puts the right-aligned
    // number's end 30 units inside the display.
    number->rectTransform()->Place({1.0f, 0.5f}, {-30.0f - 250.0f, 0.0f}, {500.0f, 90.0f});
    // 7 8 9 / 4 5 6 / 1 2 3 / . 0 back, and clear / ok below.
    constexpr std::array<const char*, 12> Keys{"num,7", "num,8",      "num,9", "num,4",
                                               "num,5", "num,6",      "num,1", "num,2",
                                               "num,3", "function,.", "num,0", "function,back"};
    constexpr vec2 Small{158.0f, 86.0f};
    // The display ends 114 + 88 = 202 units down, so the first row of keys starts 12 below it.
    constexpr float KeysTop = GridTop + 100.0f;
    constexpr float RowGap = 14.0f;
    const Look digit{pal::Cream, pal::Ink, false};
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        const std::string name = Keys[i];
        // The label is the part after the comma, "7" for "num,7" and "." for "function,."; the
        // back key alone gets a sign of its own.
        const std::string label = name == "function,back" ? "<" : name.substr(name.find(',') + 1);
        const int row = static_cast<int>(i) / 3;
        const int column = static_cast<int>(i) % 3;
        const vec2 at{KeyGap + Small.x * 0.5f + static_cast<float>(column) * (Small.x + KeyGap) + 24.0f,
                      -(KeysTop + Small.y * 0.5f + static_cast<float>(row) * (Small.y + RowGap))};
        counter->buttons.emplace_back(AddKey(panel, name, label, false, digit, at, Small, 48.0f));
    }
    const float y = -(KeysTop + 4.0f * (Small.y + RowGap) + Small.y * 0.5f);
    // Two keys share the width of the rows above: (512 - 20) / 2 = 246 each, from 44 to 290 and
    // from 310 to 556.
    const vec2 half{(PanelSize.x - 2.0f * (KeyGap + 24.0f) - KeyGap) * 0.5f, Small.y};
    counter->buttons.emplace_back(AddKey(panel, "function,clear", "ui.收银.清除", true,
                                         {pal::TomatoRed, pal::Paper, false},
                                         {KeyGap + 24.0f + half.x * 0.5f, y}, half, 38.0f));
    counter->buttons.emplace_back(AddKey(panel, "function,ok", "ui.收银.确认", true,
                                         {pal::Teal, pal::Paper, false},
                                         {PanelSize.x - KeyGap - 24.0f - half.x * 0.5f, y}, half, 38.0f));
}

// The bar is placed from the screen's bottom left corner. Its buttons sit at either end, 820 - 2 *
// 380 = 60 units apart, and are not added to the counter's button list.
void BuildBar(GameObject* screen) {
    GameObject* bar = GameObject::Create(C::ButtonBarName, screen);
    UiKit::PlaceCentered(bar->AddComponent<ui::RectTransform>(), {0.0f, 0.0f}, {440.0f, 90.0f},
                         {820.0f, 110.0f});
    ui::Button* leave = UiKit::AddButton(bar, C::ExitButtonName, "ui.收银.退出收银", pal::TomatoRed,
                                         pal::Paper, BarButtonSize);
    UiKit::PlaceCentered(leave->gameObject()->GetComponent<ui::RectTransform>(), {0.0f, 0.5f},
                         {BarButtonSize.x * 0.5f, 0.0f}, BarButtonSize);
    // The hand is a child of the leave button, so it goes where the button goes; it floats 20
    // units above the button's top edge.
    ui::Image* hand = UiKit::AddImage(leave->gameObject(), C::HandName, pal::Mustard, 30.0f);
    UiKit::PlaceCentered(hand->rectTransform(), {0.5f, 1.0f}, {0.0f, 50.0f}, {60.0f, 60.0f});
    ui::Button* shop =
        UiKit::AddButton(bar, C::ShopButtonName, "ui.收银.商店", pal::Teal, pal::Paper, BarButtonSize);
    UiKit::PlaceCentered(shop->gameObject()->GetComponent<ui::RectTransform>(), {1.0f, 0.5f},
                         {-BarButtonSize.x * 0.5f, 0.0f}, BarButtonSize);
}

}  // namespace

void CounterScreen::Register() {
    MainCanvas::AddScreen(Name, E_UIRootType::普通窗口, [](GameObject* root) { return Build(root); });
}

// The button list ends up with the change panel's keys first and the keypad's after them, in the
// order of the two calls.
GameObject* CounterScreen::Build(GameObject* root) {
    GameObject* screen = GameObject::Create(Name, root);
    screen->AddComponent<ui::RectTransform>()->FillParent();
    auto* counter = screen->AddComponent<C>();
    BuildMoneyPanel(screen, counter);
    BuildKeypad(screen, counter);
    BuildBar(screen);
    return screen;
}

}  // namespace mm::content
