/*
 * Lays out the log console on a canvas of its own and returns the DebugConsole component that runs
 * it. Register only stores a build function in DebugConsole, so nothing exists until that function
 * is called. Build then works from the outside in: canvas, root, panel, buttons, tabs and a fixed
 * set of empty rows. The objects the component works with carry the name constants it declares,
 * and it is added to the root after all of them, with its colours filled in last.
 */
#include "content/DebugConsoleScreen.h"

#include <string>

#include "content/Palette.h"
#include "content/UiKit.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectMask2D.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "menus/DebugConsole.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;
using C = DebugConsole;

constexpr vec2 PanelSize{1000.0f, 760.0f};
constexpr float PanelRadius = 28.0f;
constexpr vec4 PanelColor{0.10f, 0.09f, 0.09f, 0.90f};
constexpr vec4 LinesColor{0.0f, 0.0f, 0.0f, 0.35f};
constexpr vec4 TabOff{0.30f, 0.28f, 0.27f, 1.0f};
constexpr float RowHeight = 38.0f;
constexpr float RowText = 26.0f;
constexpr vec2 SmallButton{150.0f, 64.0f};
constexpr vec2 TabSize{220.0f, 64.0f};

// The position is the button's centre measured from the panel's top left corner, so y is negative
// going down.
void LabelledButton(GameObject* panel, const char* name, const char* key, vec4 color, vec2 at) {
    ui::Button* button = UiKit::AddButton(panel, name, key, color, pal::Paper, SmallButton);
    UiKit::PlaceCentered(button->gameObject(), {0.0f, 1.0f}, at, SmallButton);
}

// The index picks both the object name and the place in the row, so it must lie within
// C::FilterButtonNames. The centres step by 220 + 16 = 236, giving 140, 376, 612 and 848; the
// fourth tab ends at 958 of the panel's 1000.
void Tab(GameObject* panel, int index, const char* key) {
    const char* name = C::FilterButtonNames[static_cast<std::size_t>(index)];
    ui::Button* tab = UiKit::AddButton(panel, name, "", TabOff, pal::Paper, TabSize);
    UiKit::PlaceCentered(
        tab->gameObject(), {0.0f, 1.0f},
        {30.0f + TabSize.x * 0.5f + static_cast<float>(index) * (TabSize.x + 16.0f), -150.0f}, TabSize);
    ui::Text* label = UiKit::AddLocalizedText(tab->gameObject(), "Label", key, 28.0f, pal::Paper,
                                              ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    label->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(label->rectTransform(), {0.0f, 0.5f}, {24.0f + 65.0f, 0.0f}, {130.0f, TabSize.y});
    // A radius of 20 is half the pill's height, which makes its ends round. The count text gets
    // the very same box and is made later, so the number sits centred on top.
    ui::Image* pill = UiKit::AddImage(tab->gameObject(), "Pill", vec4(0.0f, 0.0f, 0.0f, 0.28f), 20.0f);
    UiKit::PlaceCentered(pill->rectTransform(), {1.0f, 0.5f}, {-44.0f, 0.0f}, {64.0f, 40.0f});
    ui::Text* count = UiKit::AddText(tab->gameObject(), C::CountTextName, "0", 24.0f, pal::Paper,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    UiKit::PlaceCentered(count->rectTransform(), {1.0f, 0.5f}, {-44.0f, 0.0f}, {64.0f, 40.0f});
}

}  // namespace

void DebugConsoleScreen::Register() {
    // Each call of this function makes another canvas, so the caller has to keep the console it
    // gets back.
    DebugConsole::build = [] { return Build(); };
}

DebugConsole* DebugConsoleScreen::Build() {
    GameObject* canvas = UiKit::OverlayCanvas(Name, nullptr, SortingOrder);
    // The canvas has no parent, and keeping it alive across scene changes keeps everything below
    // it, the console component included.
    GameObject::DontDestroyOnLoad(canvas);
    GameObject* root = GameObject::Create(C::Name, canvas);
    root->AddComponent<ui::RectTransform>()->FillParent();

    ui::Image* panel = UiKit::AddImage(root, "Panel", PanelColor, PanelRadius);
    UiKit::PlaceCentered(panel->rectTransform(), {0.0f, 0.5f}, {30.0f + PanelSize.x * 0.5f, 0.0f}, PanelSize);
    // The panel takes the touches on it, the game keeps the rest of the screen.
    panel->SetRaycastTarget(true);
    GameObject* p = panel->gameObject();

    ui::Text* title = UiKit::AddLocalizedText(p, "Title", "ui.调试.标题", 36.0f, pal::Butter,
                                              ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    title->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(title->rectTransform(), {0.0f, 1.0f}, {30.0f + 200.0f, -56.0f}, {400.0f, 64.0f});

    ui::Button* pause = UiKit::AddButton(p, C::PauseButtonName, "", pal::Teal, pal::Paper, SmallButton);
    UiKit::PlaceCentered(pause->gameObject(), {0.0f, 1.0f}, {560.0f, -56.0f}, SmallButton);
    // Pause and resume are two labels that fill the same button, and both are left active here.
    // Showing the right word means switching objects, not changing a text.
    for (const auto& [name, key] :
         {std::pair{C::PauseLabelName, "ui.调试.暂停"}, std::pair{C::ResumeLabelName, "ui.调试.继续"}}) {
        ui::Text* label = UiKit::AddLocalizedText(pause->gameObject(), name, key, 28.0f, pal::Paper,
                                                  ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
        label->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
        label->rectTransform()->FillParent();
    }
    LabelledButton(p, C::ClearButtonName, "ui.调试.清除", pal::Orange, {730.0f, -56.0f});
    ui::Button* close =
        UiKit::AddButton(p, C::CloseButtonName, "", pal::TomatoRed, pal::Paper, {64.0f, 64.0f});
    UiKit::PlaceCentered(close->gameObject(), {1.0f, 1.0f}, {-62.0f, -56.0f}, {64.0f, 64.0f});
    ui::Text* cross = UiKit::AddText(close->gameObject(), "Cross", "×", 48.0f, pal::Paper,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    cross->rectTransform()->FillParent();
    cross->rectTransform()->SetAnchoredPosition({0.0f, 3.0f});

    Tab(p, 0, "ui.调试.全部");
    Tab(p, 1, "ui.调试.信息");
    Tab(p, 2, "ui.调试.警告");
    Tab(p, 3, "ui.调试.错误");

    ui::Image* area = UiKit::AddImage(p, "LinesArea", LinesColor, 18.0f);
    auto* areaRect = area->rectTransform();
    areaRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    areaRect->SetOffsetMin({24.0f, 24.0f});
    // The area begins 200 below the panel's top, just under the tabs, which end at 182. With 24
    // kept free on the other sides it measures 952 by 536.
    areaRect->SetOffsetMax({-24.0f, -200.0f});
    area->gameObject()->AddComponent<ui::RectMask2D>();
    GameObject* lines = GameObject::Create(C::LinesName, area->gameObject());
    auto* linesRect = lines->AddComponent<ui::RectTransform>();
    linesRect->FillParent();
    linesRect->SetOffsetMin({18.0f, 8.0f});
    linesRect->SetOffsetMax({-18.0f, -8.0f});
    // Row i hangs i * 38 below the top, row 3 at -114 for instance. Between the margins 520 is
    // left, so 13 rows fit whole, and the mask cuts whatever reaches beyond the area.
    for (std::size_t i = 0; i < C::RowCount; ++i) {
        ui::Text* row = UiKit::AddText(lines, "Row" + std::to_string(i), "", RowText, pal::Paper,
                                       ui::TextAnchor::MiddleLeft);
        auto* rect = row->rectTransform();
        rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetSizeDelta({0.0f, RowHeight});
        rect->SetAnchoredPosition({0.0f, -RowHeight * static_cast<float>(i)});
        // A message too long for its row is cut at the row's height; otherwise it would run over
        // the row below.
        row->SetVerticalOverflow(ui::VerticalWrap::Truncate);
        row->gameObject()->SetActive(false);
    }
    ui::Text* empty = UiKit::AddLocalizedText(area->gameObject(), C::EmptyTextName, "ui.调试.空", 30.0f,
                                              pal::Sand, ui::TextAnchor::MiddleCenter);
    empty->rectTransform()->FillParent();

    auto* console = root->AddComponent<DebugConsole>();
    console->levelColors = {vec4(0.93f, 0.91f, 0.87f, 1.0f), pal::Mustard, vec4(1.0f, 0.48f, 0.42f, 1.0f)};
    console->tabOnColor = pal::Teal;
    // The tabs were built with this same grey, so all of them look unselected until the console
    // colours one.
    console->tabOffColor = TabOff;
    return console;
}

}  // namespace mm::content
