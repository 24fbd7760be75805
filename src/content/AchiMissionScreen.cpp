/*
 * Builds the missions screen as a tree of UI objects and leaves its behaviour to the
 * UI_AchiMission component. Register hands MainCanvas a builder, so no objects exist until that
 * builder runs. Build then makes a stretched card and fills it from top to bottom: header, page
 * toggles, daily progress strip and two pages laid over the same area. The parts the component
 * works with carry names taken from constants of UI_AchiMission and TaskItemGrid, so a renamed
 * constant changes both sides together. The component is added last, once the tree is complete,
 * and receives a row builder for filling the grids later.
 */
#include "content/AchiMissionScreen.h"

#include <string>

#include "content/HudIcons.h"
#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "host/GameObject.h"
#include "host/anim/Animation.h"
#include "host/anim/AnimationClip.h"
#include "host/ui/Button.h"
#include "host/ui/GridLayoutGroup.h"
#include "host/ui/HorizontalLayoutGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"
#include "progression/TaskItemGrid.h"
#include "progression/TaskManager.h"
#include "progression/UI_AchiMission.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;
using S = UI_AchiMission;
using R = TaskItemGrid;

// Used twice: as the gap between screen and card, and again by Strip as the gap between the card's
// edge and its contents. Changing it moves both.
constexpr float Margin = 60.0f;
constexpr float CardRadius = 40.0f;
constexpr vec2 TabSize{300.0f, 80.0f};
constexpr vec2 RowSize{850.0f, 104.0f};
constexpr vec2 RowGap{24.0f, 16.0f};
constexpr vec2 StateSize{190.0f, 68.0f};
constexpr float HeaderHeight = 120.0f;
// The tops are measured from the card's upper edge and must follow the heights above them. The
// toggles end at 120 + 80 = 200, which leaves 20 before this strip; the strip is 110 high and ends
// at 330, which leaves 30 before PagesTop.
constexpr float ProgressTop = 220.0f;
constexpr float PagesTop = 360.0f;
constexpr vec4 TrackColour{0.90f, 0.86f, 0.78f, 1.0f};
constexpr vec4 PendingGrey{0.86f, 0.84f, 0.80f, 1.0f};
constexpr vec4 DoneMint{0.84f, 0.94f, 0.87f, 1.0f};
constexpr vec4 DoneInk{0.20f, 0.45f, 0.28f, 1.0f};

// A strip across the card's width at `top` from its top edge.
GameObject* Strip(GameObject* card, const char* name, float top, float height) {
    // The strip stretches with the card because its anchors span the full width; the negative size
    // delta of 2 * 60 = 120 then takes 60 off each side. With the pivot on the top edge, the
    // position is the strip's top rather than its middle, so a top of 120 and a height of 80 cover
    // 120 to 200.
    GameObject* g = GameObject::Create(name, card);
    auto* rect = g->AddComponent<ui::RectTransform>();
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({-2.0f * Margin, height});
    rect->SetAnchoredPosition({0.0f, -top});
    return g;
}

ui::Text* StateLabel(GameObject* parent, const char* key, const vec4& ink) {
    // Overflow keeps a translated word on one line when it is wider than the state box, instead of
    // breaking it.
    ui::Text* t = UiKit::AddLocalizedText(parent, "Label", key, 28.0f, ink, ui::TextAnchor::MiddleCenter,
                                          ui::FontStyle::Bold);
    t->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    t->rectTransform()->FillParent();
    return t;
}

// One task row: its text on the left, the reward in the middle, the three button states on the right.
GameObject* Row(GameObject* container) {
    // The columns are measured from the row's right edge. The state box covers 22 to 212, the
    // reward logo is centred at 190 + 140 = 330, and the text stops at 190 + 170 = 360. That
    // leaves the text 850 - 28 - 360 = 462 units, so widening StateSize narrows it.
    GameObject* row = UiKit::AddCard(container, "Row", pal::Paper, RowSize, 26.0f);
    ui::Text* text = UiKit::AddText(row, R::MissionTextName, "", 28.0f, pal::Ink, ui::TextAnchor::MiddleLeft,
                                    ui::FontStyle::Bold);
    text->rectTransform()->FillParent();
    text->rectTransform()->SetOffsetMin({28.0f, 6.0f});
    text->rectTransform()->SetOffsetMax({-(StateSize.x + 170.0f), -6.0f});

    // The two logos share one position and size, and both are active when the row is built.
    // Showing both would stack them, so a filled row should keep only the logo of its reward.
    ui::Image* san = UiKit::AddImage(row, R::SanLogoName, pal::White, 0.0f, HudIcons::Bolt);
    UiKit::PlaceCentered(san->rectTransform(), {1.0f, 0.5f}, {-(StateSize.x + 140.0f), 0.0f}, {46.0f, 46.0f});
    ui::Image* cash = UiKit::AddImage(row, R::CashLogoName, pal::White, 0.0f, HudIcons::Coin);
    UiKit::PlaceCentered(cash->rectTransform(), {1.0f, 0.5f}, {-(StateSize.x + 140.0f), 0.0f},
                         {46.0f, 46.0f});
    ui::Text* amount = UiKit::AddText(row, R::RewardCountName, "", 34.0f, pal::DeepTeal,
                                      ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    UiKit::PlaceCentered(amount->rectTransform(), {1.0f, 0.5f}, {-(StateSize.x + 62.0f), 0.0f},
                         {100.0f, 50.0f});

    // The three states are sibling groups in the same box. Only the first is left active here, so
    // a row that has not been filled yet reads as in progress.
    GameObject* states = GameObject::Create(R::ButtonsName, row);
    UiKit::PlaceCentered(states, {1.0f, 0.5f}, {-(StateSize.x * 0.5f + 22.0f), 0.0f}, StateSize);
    GameObject* pending = UiKit::AddGroup(states, "InProgress");
    UiKit::AddImage(pending, "Face", PendingGrey, StateSize.y * 0.5f)->rectTransform()->FillParent();
    StateLabel(pending, "ui.任务.进行中", pal::SoftInk);
    GameObject* claimable = UiKit::AddGroup(states, "Claimable");
    ui::Button* get =
        UiKit::AddButton(claimable, R::GetButtonName, "ui.任务.领取", pal::Teal, pal::Paper, StateSize);
    // Stretching the button to its group makes the group's rectangle decide its size, in place of
    // the StateSize passed at creation.
    get->gameObject()->GetComponent<ui::RectTransform>()->FillParent();
    GameObject* claimed = UiKit::AddGroup(states, "Claimed");
    UiKit::AddImage(claimed, "Face", DoneMint, StateSize.y * 0.5f)->rectTransform()->FillParent();
    ui::Image* tick = UiKit::AddImage(claimed, "Tick", pal::White, 0.0f, HudIcons::Tick);
    UiKit::PlaceCentered(tick->rectTransform(), {0.0f, 0.5f}, {32.0f, 0.0f}, {40.0f, 40.0f});
    ui::Text* done = StateLabel(claimed, "ui.任务.已领取", DoneInk);
    // StateLabel has filled the whole box; moving just the left edge in by 44 shifts the centred
    // text 22 to the right, which makes room for the tick centred at 32.
    done->rectTransform()->SetOffsetMin({44.0f, 0.0f});
    claimable->SetActive(false);
    claimed->SetActive(false);
    return row;
}

// Makes one tab for each localisation key and joins them in a single toggle group, so that
// choosing one page releases the other. The key serves both as the tab's object name and as its
// label text.
void PageToggles(GameObject* card) {
    GameObject* bar = Strip(card, "PageToggles", HeaderHeight, TabSize.y);
    auto* layout = bar->AddComponent<ui::HorizontalLayoutGroup>();
    layout->SetSpacing(20.0f);
    layout->SetChildAlignment(ui::TextAnchor::MiddleLeft);
    // The layout group only places the tabs. Control and expansion are off so that each tab keeps
    // the TabSize set on its own rectangle.
    layout->SetChildControlSize(false, false);
    layout->SetChildForceExpand(false, false);
    auto* group = bar->AddComponent<ui::ToggleGroup>();
    for (const char* key : {"ui.任务.每日任务", "ui.任务.成就"}) {
        GameObject* tab = GameObject::Create(key, bar);
        tab->AddComponent<ui::RectTransform>()->SetSizeDelta(TabSize);
        // The toggle's first child is its face, its second the reminder mark.
        GameObject* face = UiKit::AddGroup(tab, "Background");
        ui::Image* back = UiKit::AddImage(face, "Back", pal::Sand, TabSize.y * 0.5f);
        back->rectTransform()->FillParent();
        // The back image takes the pointer hits for the whole tab and is also the toggle's target
        // graphic; without a raycast target the tab could not be pressed.
        back->SetRaycastTarget(true);
        // Created after the back and before the label, so the highlight covers the plain face but
        // not the text. The toggle shows it as its on graphic.
        ui::Image* on = UiKit::AddImage(face, "Checkmark", pal::Mustard, TabSize.y * 0.5f);
        on->rectTransform()->FillParent();
        ui::Text* label = UiKit::AddLocalizedText(face, "Label", key, 32.0f, pal::Ink,
                                                  ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
        label->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
        label->rectTransform()->FillParent();
        ui::Image* tips = UiKit::AddImage(tab, S::TipsName, pal::TomatoRed, 0.0f, "Builtin/Circle");
        UiKit::PlaceCentered(tips->rectTransform(), {1.0f, 1.0f}, {-12.0f, -12.0f}, {30.0f, 30.0f});
        // The reminder mark starts hidden, so a new screen claims nothing until the task state has
        // been looked at.
        tips->gameObject()->SetActive(false);
        // The toggle comes after the images because it needs both the target graphic and the on
        // graphic to point at.
        auto* toggle = tab->AddComponent<ui::Toggle>();
        toggle->SetTargetGraphic(back);
        toggle->SetGraphic(on);
        toggle->SetGroup(group);
    }
}

// Makes one of the gift's two animations. A taken gift grows from scale 1 to 1.5 in 0.8 seconds; a
// refused one starts tilted by 14 degrees and springs back upright in 0.5 seconds.
AnimationClip GiftClip(const char* name, bool taken) {
    AnimationClip clip;
    clip.name = name;
    clip.length = taken ? 0.8f : 0.5f;
    if (taken)
        clip.AddTrack("", TrackProperty::LocalScale, {1.0f, 1.0f, 1.0f}, {1.5f, 1.5f, 1.0f}, Ease::OutBack);
    else
        clip.AddTrack("", TrackProperty::LocalEulerAngles, {0.0f, 0.0f, 14.0f}, {0.0f, 0.0f, 0.0f},
                      Ease::OutElastic);
    return clip;
}

// Splits the strip into three zones: countdown on the left, bar with its count in the middle,
// bonus text and gift on the right. Only the middle zone stretches with the screen; the other two
// have fixed widths and hang on their own edge.
void Progress(GameObject* card) {
    GameObject* strip = Strip(card, "DailyProgress", ProgressTop, 110.0f);
    ui::Image* panel = UiKit::AddImage(strip, "Panel", pal::Cream, 30.0f);
    panel->rectTransform()->FillParent();

    ui::Text* until = UiKit::AddLocalizedText(strip, "Countdown", "ui.任务.刷新倒计时", 28.0f, pal::SoftInk,
                                              ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    UiKit::PlaceCentered(until->rectTransform(), {0.0f, 0.5f}, {150.0f, 22.0f}, {260.0f, 40.0f});
    ui::Image* clock = UiKit::AddImage(strip, "Clock", pal::White, 0.0f, HudIcons::Clock);
    UiKit::PlaceCentered(clock->rectTransform(), {0.0f, 0.5f}, {44.0f, -22.0f}, {40.0f, 40.0f});
    ui::Text* count = UiKit::AddText(strip, S::TimeCountName, "", 34.0f, pal::Ink, ui::TextAnchor::MiddleLeft,
                                     ui::FontStyle::Bold);
    UiKit::PlaceCentered(count->rectTransform(), {0.0f, 0.5f}, {186.0f, -22.0f}, {220.0f, 44.0f});

    GameObject* slider = GameObject::Create(S::DailyProcessName, strip);
    auto* sliderRect = slider->AddComponent<ui::RectTransform>();
    sliderRect->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    // With a centred pivot, 610 less width is 305 off each side, and the shift of -55 turns that
    // into 250 on the left and 360 on the right. The count label below uses the same two numbers,
    // so change them together to keep it under the bar.
    sliderRect->SetSizeDelta({-610.0f, 26.0f});
    sliderRect->SetAnchoredPosition({-55.0f, 18.0f});
    ui::Image* track = UiKit::AddImage(slider, "Track", TrackColour, 13.0f);
    track->rectTransform()->FillParent();
    ui::Image* fill = UiKit::AddImage(slider, "Fill", pal::Mint, 13.0f);
    // Zero size and offset add nothing to the fill's anchors, so the width the slider gives it is
    // exactly the width that shows.
    fill->rectTransform()->SetSizeDelta({0.0f, 0.0f});
    fill->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
    auto* s = slider->AddComponent<ui::Slider>();
    s->SetFillRect(fill->rectTransform());
    // The bar only displays progress, so the player must not be able to drag it. The starting
    // value is set without notifying, so that building the screen raises no change event.
    s->SetInteractable(false);
    s->SetValueWithoutNotify(0.0f);
    ui::Text* label = UiKit::AddText(strip, S::TaskProcessCountName, "", 30.0f, pal::Ink,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    label->rectTransform()->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    label->rectTransform()->SetSizeDelta({-610.0f, 40.0f});
    label->rectTransform()->SetAnchoredPosition({-55.0f, -22.0f});

    ui::Text* bonus = UiKit::AddLocalizedText(strip, "BonusText", "ui.任务.每日奖励", 24.0f, pal::SoftInk,
                                              ui::TextAnchor::MiddleRight, ui::FontStyle::Bold);
    UiKit::PlaceCentered(bonus->rectTransform(), {1.0f, 0.5f}, {-230.0f, 0.0f}, {220.0f, 90.0f});
    // The bonus sentence has 220 units of width but 90 of height, so it wraps onto further lines
    // instead of running into the gift.
    bonus->SetHorizontalOverflow(ui::HorizontalWrap::Wrap);
    ui::Image* gift = UiKit::AddImage(strip, S::GiftLogoName, pal::White, 0.0f, HudIcons::Gift);
    // The gift image doubles as a button, so it has to receive pointer hits itself.
    gift->SetRaycastTarget(true);
    UiKit::PlaceCentered(gift->rectTransform(), {1.0f, 0.5f}, {-60.0f, 6.0f}, {96.0f, 96.0f});
    gift->gameObject()->AddComponent<ui::Button>()->SetTargetGraphic(gift);
    auto* animation = gift->gameObject()->AddComponent<Animation>();
    // Both clips go on the gift object under names from UI_AchiMission, the names by which they
    // can be asked for.
    animation->AddClip(GiftClip(S::GiftGetClip, true));
    animation->AddClip(GiftClip(S::GiftCantGetClip, false));
    // The amount is a child of the gift and therefore scales and tilts with it. Its number comes
    // from the TaskManager constant, so the label follows when the bonus is changed there.
    ui::Text* amount = UiKit::AddText(gift->gameObject(), S::DayRewardCountName,
                                      "+" + std::to_string(TaskManager::AllDailyTaskBonusEnergy), 28.0f,
                                      pal::Orange, ui::TextAnchor::MiddleRight, ui::FontStyle::Bold);
    UiKit::PlaceCentered(amount->rectTransform(), {1.0f, 0.0f}, {-4.0f, 8.0f}, {70.0f, 36.0f});
}

// Called once for each page with the same insets, so the two pages cover each other and both are
// left active here. Showing one means hiding the other.
void Page(GameObject* card, const char* name) {
    GameObject* page = GameObject::Create(name, card);
    auto* rect = page->AddComponent<ui::RectTransform>();
    rect->FillParent();
    rect->SetOffsetMin({Margin * 0.5f, Margin * 0.5f});
    rect->SetOffsetMax({-Margin * 0.5f, -PagesTop});
    GameObject* content = UiKit::AddGroup(page, S::ItemContentName);
    // The grid sets the size of the rows, so RowSize also fixes how many fit: two columns need 850
    // + 24 + 850 = 1724 units of width.
    auto* grid = content->AddComponent<ui::GridLayoutGroup>();
    grid->SetCellSize(RowSize);
    grid->SetSpacing(RowGap);
    grid->SetChildAlignment(ui::TextAnchor::UpperCenter);
}

}  // namespace

void AchiMissionScreen::Register() {
    // The icons are registered before the screen is, since the builder refers to them by name when
    // it runs.
    HudIcons::RegisterAll();
    MainCanvas::AddScreen(
        Name, E_UIRootType::置顶, [](GameObject* root) { return Build(root); }, 4);
}

GameObject* AchiMissionScreen::Build(GameObject* root) {
    GameObject* screen = UiKit::ModalScreen(root, Name);
    // The zero size is only a placeholder: the card is stretched over the screen right after, with
    // 60 units free at the sides and 36 at top and bottom.
    GameObject* card = UiKit::AddCard(screen, "Card", pal::Paper, {0.0f, 0.0f}, CardRadius);
    auto* cardRect = card->GetComponent<ui::RectTransform>();
    cardRect->FillParent();
    cardRect->SetOffsetMin({Margin, Margin * 0.6f});
    cardRect->SetOffsetMax({-Margin, -Margin * 0.6f});

    // The header covers 24 to 114 from the card's top and so ends just before the toggles, which
    // start at 120.
    GameObject* header = Strip(card, "Header", 24.0f, HeaderHeight - 30.0f);
    ui::Image* icon = UiKit::AddImage(header, "Icon", pal::White, 0.0f, HudIcons::Tasks);
    UiKit::PlaceCentered(icon->rectTransform(), {0.0f, 0.5f}, {40.0f, 0.0f}, {80.0f, 80.0f});
    ui::Text* title = UiKit::AddLocalizedText(header, "Title", "ui.任务.标题", 52.0f, pal::TomatoRed,
                                              ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    title->rectTransform()->FillParent();
    // The icon covers the first 80 units of the header, so the title starts at 100.
    title->rectTransform()->SetOffsetMin({100.0f, 0.0f});
    ui::Button* close =
        UiKit::AddButton(header, S::CloseButtonName, "", pal::TomatoRed, pal::Paper, {84.0f, 84.0f});
    UiKit::PlaceCentered(close->gameObject(), {1.0f, 0.5f}, {-30.0f, 0.0f}, {84.0f, 84.0f});
    ui::Text* cross = UiKit::AddText(close->gameObject(), "Cross", "×", 44.0f, pal::Paper,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    cross->rectTransform()->FillParent();

    PageToggles(card);
    Progress(card);
    Page(card, S::DailyPageName);
    Page(card, S::AchievementPageName);

    // The component goes on after all the named parts exist. Its row builder is set only once
    // AddComponent has returned, so rows cannot be built through it while the component is still
    // being added.
    auto* screenUi = screen->AddComponent<UI_AchiMission>();
    screenUi->rowBuilder = [](GameObject* container) { return Row(container); };
    return screen;
}

}  // namespace mm::content
