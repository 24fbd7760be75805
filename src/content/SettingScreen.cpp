/*
 * Builds the settings dialog: a modal screen with one card, a title, a close button, six rows of
 * controls and a version line. Register gives the main canvas a builder that runs Build. Build
 * stacks the rows by index through Row, then drops sliders, switches or arrows into the object
 * each call returns. Nothing here reads or stores a setting; the controls carry names from
 * UI_Setting's constants, and that component is added once they all exist.
 */
#include "content/SettingScreen.h"

#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/SwitchLook.h"
#include "content/UiKit.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "menus/UI_Setting.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;
using S = UI_Setting;

constexpr vec2 CardSize{1000.0f, 960.0f};
constexpr float CardRadius = 40.0f;
constexpr float RowWidth = 880.0f;
constexpr float RowHeight = 96.0f;
constexpr float RowStep = 112.0f;
// Measured from the card's top edge to the middle of the first row. With a height of 96 and a step
// of 112, rows are 16 apart.
constexpr float FirstRowY = -210.0f;
constexpr float LabelSize = 34.0f;
// Controls are placed from the row's middle; the label takes the left third.
constexpr float ControlX = 150.0f;
// Both widths start at the same x: 150 - 240 and 80 - 170 each give -90, just right of the label,
// which ends at -100. The narrow one stops at 250 to leave room for a switch.
constexpr float WideSlider = 480.0f;
constexpr float NarrowSlider = 340.0f;
constexpr vec2 SwitchSize{124.0f, 64.0f};
constexpr vec2 ArrowSize{84.0f, 84.0f};
constexpr vec2 CloseSize{88.0f, 88.0f};

// Adds a pill-shaped row and returns it as the parent for its controls. The index alone decides
// the height, so two rows with the same index would lie on top of each other. Index 5 sits at -210
// - 560 = -770 and ends at -818; one more row would reach -930 and cover the version line, so the
// card would have to grow first.
GameObject* Row(GameObject* card, const char* name, int index, const char* labelKey) {
    ui::Image* row = UiKit::AddImage(card, name, pal::Cream, RowHeight * 0.5f);
    UiKit::PlaceCentered(row->rectTransform(), {0.5f, 1.0f},
                         {0.0f, FirstRowY - RowStep * static_cast<float>(index)}, {RowWidth, RowHeight});
    ui::Text* label = UiKit::AddLocalizedText(row->gameObject(), "Label", labelKey, LabelSize, pal::Ink,
                                              ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    label->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(label->rectTransform(), {0.0f, 0.5f}, {40.0f + 150.0f, 0.0f}, {300.0f, RowHeight});
    return row->gameObject();
}

// Inside this file a bare Slider is this helper, not ui::Slider. The dot is a child of the knob,
// so it travels with it.
void Slider(GameObject* row, const char* name, float x, float width) {
    const UiKit::SliderParts parts = UiKit::AddSlider(row, name, {x, 0.0f}, {width, 40.0f}, pal::Teal, 62.0f);
    ui::Image* dot = UiKit::AddImage(parts.knob, "Dot", pal::DeepTeal, 0.0f, "Builtin/Circle");
    dot->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {26.0f, 26.0f});
}

// Layers from back to front are the sand track, the teal image and the knob. The track is both the
// touch area and the toggle's target graphic.
void Switch(GameObject* row, const char* name, float x) {
    ui::Image* track = UiKit::AddImage(row, name, pal::Sand, SwitchSize.y * 0.5f);
    UiKit::PlaceCentered(track->rectTransform(), {0.5f, 0.5f}, {x, 0.0f}, SwitchSize);
    track->SetRaycastTarget(true);
    auto* toggle = track->gameObject()->AddComponent<ui::Toggle>();
    toggle->SetTargetGraphic(track);
    ui::Image* on = UiKit::AddImage(track->gameObject(), "On", pal::Teal, SwitchSize.y * 0.5f);
    on->rectTransform()->FillParent();
    // The teal image covers the whole track and serves as the toggle's state graphic, so the
    // track's sand colour shows only where this image does not.
    toggle->SetGraphic(on);
    ui::Image* knob = UiKit::AddImage(track->gameObject(), "Knob", pal::Paper, 0.0f, "Builtin/Circle");
    knob->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {SwitchSize.y - 12.0f, SwitchSize.y - 12.0f});
    // The distance is (124 - 64) / 2 = 30. A knob of 52 shifted by 30 ends at 56 of the track's
    // 62, leaving the same margin of 6 as above and below it.
    track->gameObject()->AddComponent<SwitchLook>()->Init(toggle, knob->rectTransform(),
                                                          (SwitchSize.x - SwitchSize.y) * 0.5f);
}

void Arrow(GameObject* row, const char* name, const char* sign, float x) {
    ui::Button* button = UiKit::AddButton(row, name, "", pal::Teal, pal::Paper, ArrowSize);
    UiKit::PlaceCentered(button->gameObject(), {0.5f, 0.5f}, {x, 0.0f}, ArrowSize);
    ui::Text* label = UiKit::AddText(button->gameObject(), "Sign", sign, 54.0f, pal::Paper,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    label->rectTransform()->FillParent();
    // Set after FillParent, which lays out the rectangle; the label keeps its full size and is
    // lifted by 4.
    label->rectTransform()->SetAnchoredPosition({0.0f, 4.0f});
}

}  // namespace

// Uses the same root type as the price screen, but also passes a fourth argument, 8, which the
// price screen leaves out.
void SettingScreen::Register() {
    MainCanvas::AddScreen(
        Name, E_UIRootType::置顶, [](GameObject* root) { return Build(root); }, 8);
}

GameObject* SettingScreen::Build(GameObject* root) {
    GameObject* screen = UiKit::ModalScreen(root, Name);
    GameObject* card = UiKit::AddCard(screen, "Card", pal::Paper, CardSize, CardRadius);
    UiKit::PlaceCentered(card, {0.5f, 0.5f}, {0.0f, 0.0f}, CardSize);

    ui::Text* title = UiKit::AddLocalizedText(card, "Title", "ui.设置.标题", 60.0f, pal::DeepTeal,
                                              ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    title->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(title->rectTransform(), {0.5f, 1.0f}, {0.0f, -90.0f}, {CardSize.x - 240.0f, 90.0f});

    ui::Button* close = UiKit::AddButton(card, S::BackButtonName, "", pal::TomatoRed, pal::Paper, CloseSize);
    UiKit::PlaceCentered(close->gameObject(), {1.0f, 1.0f}, {-80.0f, -80.0f}, CloseSize);
    ui::Text* cross = UiKit::AddText(close->gameObject(), "Cross", "×", 64.0f, pal::Paper,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    cross->rectTransform()->FillParent();
    cross->rectTransform()->SetAnchoredPosition({0.0f, 4.0f});

    Slider(Row(card, "音量", 0, "ui.设置.音量"), S::AudioSliderName, ControlX, WideSlider);
    GameObject* music = Row(card, "音乐", 1, "ui.设置.音乐");
    // Moved 70 left of the usual control position so that the narrow slider and the switch fit in
    // one row; the switch begins at 288, after the slider's end at 250.
    Slider(music, S::MusicSliderName, ControlX - 70.0f, NarrowSlider);
    Switch(music, S::MusicToggleName, ControlX + 200.0f);
    GameObject* fx = Row(card, "音效", 2, "ui.设置.音效");
    Slider(fx, S::FxSliderName, ControlX - 70.0f, NarrowSlider);
    Switch(fx, S::FxToggleName, ControlX + 200.0f);
    Slider(Row(card, "灵敏度", 3, "ui.设置.灵敏度"), S::SensitivitySliderName, ControlX, WideSlider);

    GameObject* language = Row(card, "语言", 4, "ui.设置.语言");
    Arrow(language, S::LastLocaleButtonName, "‹", ControlX - 190.0f);
    // Starts empty, because the language name is not known to the layout. The box covers 10 to 290
    // between arrows whose inner edges are at 2 and 298, and a longer name overflows towards them
    // instead of wrapping.
    ui::Text* locale = UiKit::AddText(language, S::LocaleTextName, "", 36.0f, pal::Ink,
                                      ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    locale->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(locale->rectTransform(), {0.5f, 0.5f}, {ControlX, 0.0f}, {280.0f, RowHeight});
    Arrow(language, S::NextLocaleButtonName, "›", ControlX + 190.0f);

    // Uses the same offset as the music and effects switches, so all three line up in one column.
    Switch(Row(card, "调试", 5, "ui.设置.调试"), S::DebugToggleName, ControlX + 200.0f);

    ui::Text* version =
        UiKit::AddText(card, S::VersionTextName, "", 28.0f, pal::SoftInk, ui::TextAnchor::MiddleCenter);
    version->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    // Anchored to the card's bottom edge, unlike the rows, so it stays at the foot if the card's
    // height changes.
    UiKit::PlaceCentered(version->rectTransform(), {0.5f, 0.0f}, {0.0f, 50.0f}, {CardSize.x - 80.0f, 40.0f});

    // Comes after every named control, so that lookups by name find a complete tree.
    screen->AddComponent<UI_Setting>();
    return screen;
}

}  // namespace mm::content
