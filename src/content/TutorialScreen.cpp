/*
 * Builds the tutorial's screen: one full-size menu object per step, each carrying the component
 * that ties it to its E_TutorialState. There are two pop-up cards for the opening, tip strips from
 * the TipMenus table, and two counter missions that add a progress text and a completion animation
 * to a strip. The builders only create the widgets and fill in the components' fields; the step a
 * menu shows in and the step it leads to are given there as data. UI_Tutorial goes onto the screen
 * last, when all the menus are its children.
 */
#include "content/TutorialScreen.h"

#include <string>
#include <utility>

#include "content/HudIcons.h"
#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "host/GameObject.h"
#include "host/anim/Animation.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "progression/CounterMissionTutorial.h"
#include "progression/NormalTutorialMenu.h"
#include "progression/UI_Tutorial.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using S = E_TutorialState;

constexpr int DrawOrder = 6;
constexpr vec2 WelcomeCardSize{860.0f, 700.0f};
constexpr vec2 GuideCardSize{860.0f, 640.0f};
constexpr float CardRadius = 40.0f;
constexpr vec2 ButtonSize{360.0f, 100.0f};
// The tip strip hangs from the right edge, below the heads-up display's top bar.
constexpr vec2 TipsSize{780.0f, 132.0f};
// Taller than a plain tip by 68, which makes room for the progress text under the instruction.
constexpr vec2 MissionTipsSize{780.0f, 200.0f};
constexpr float TipsTop = -450.0f;
constexpr float CompleteSeconds = 0.6f;

// One row of the table below. A `next` of NULL_ means that the strip gets no close button; any
// other value adds the button and is the step it leads to.
struct TipMenu {
    S step;
    S next;
    const char* textKey;
    const char* icon;
    bool hideOnShopMenu;
};

// The steps with a tip strip only. Their steps move on by the player's actions elsewhere, except the
// delivery tip (14), whose close button moves on to ending the day.
constexpr TipMenu TipMenus[] = {
    {S::视角控制, S::NULL_, "ui.引导.视角控制", HudIcons::Pointer, false},
    {S::移动控制, S::NULL_, "ui.引导.移动控制", HudIcons::Pointer, false},
    {S::拿取盒子, S::NULL_, "ui.引导.拿取盒子", HudIcons::Carton, false},
    {S::摆放货物, S::NULL_, "ui.引导.摆放货物", HudIcons::Carton, false},
    {S::丢弃盒子, S::NULL_, "ui.引导.丢弃盒子", HudIcons::Carton, false},
    {S::设置价格标签, S::NULL_, "ui.引导.设置价格标签", HudIcons::Coin, true},
    {S::引导开店, S::NULL_, "ui.引导.引导开店", HudIcons::Sun, false},
    {S::购买商品, S::NULL_, "ui.引导.购买商品", HudIcons::Computer, true},
    {S::结算购物车商品, S::NULL_, "ui.引导.结算购物车商品", HudIcons::Cart, true},
    {S::等待关闭商店, S::NULL_, "ui.引导.等待关闭商店", HudIcons::Computer, true},
    {S::商品派送, S::结束一天, "ui.引导.商品派送", HudIcons::Truck, true},
    {S::结束一天, S::NULL_, "ui.引导.结束一天", HudIcons::Moon, true},
    {S::许可证, S::NULL_, "ui.引导.许可证", HudIcons::Star, true},
    {S::新货架, S::NULL_, "ui.引导.新货架", HudIcons::Computer, true},
    {S::商店拓展, S::NULL_, "ui.引导.商店拓展", HudIcons::Star, true},
};

// The name ends in the step's numeric value, so renumbering E_TutorialState renames the menus. A
// step must have one menu at most, or two children would share a name.
GameObject* MenuObject(GameObject* screen, S step) {
    GameObject* menu =
        GameObject::Create(TutorialScreen::MenuPrefix + std::to_string(static_cast<int>(step)), screen);
    menu->AddComponent<ui::RectTransform>()->FillParent();
    return menu;
}

// A round badge with an icon.
void Badge(GameObject* parent, const std::string& icon, const vec4& color, vec2 anchor, vec2 offset,
           float size) {
    ui::Image* disc = UiKit::AddImage(parent, "Badge", color, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(disc->rectTransform(), anchor, offset, {size, size});
    // At 0.62 of the disc's size the icon's square has a diagonal of about 0.88 of the diameter,
    // so even its corners stay inside the circle.
    ui::Image* mark = UiKit::AddImage(disc->gameObject(), "Icon", pal::White, 0.0f, icon);
    mark->SetPreserveAspect(true);
    UiKit::PlaceCentered(mark->rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.62f, size * 0.62f});
}

// The strip: a rounded teal-edged card with the icon badge on its left and the instruction.
ui::RectTransform* TipStrip(GameObject* menu, const char* textKey, const char* icon, vec2 size) {
    // The corner radius is half the height, which rounds the ends fully: 66 for a plain tip, 100
    // for a mission.
    GameObject* strip = UiKit::AddCard(menu, TutorialScreen::TipsName, pal::Paper, size, size.y * 0.5f);
    auto* rect = strip->GetComponent<ui::RectTransform>();
    // Anchor and pivot are both the top right corner, so the position is that corner's offset from
    // the screen's. It starts at TipsShownX, the component's own constant for the shown place, so
    // the two agree.
    rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({1.0f, 1.0f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition({NormalTutorialMenu::TipsShownX, TipsTop});
    ui::Image* edge = UiKit::AddImage(strip, "Edge", pal::Teal, 14.0f);
    UiKit::PlaceCentered(edge->rectTransform(), {0.0f, 0.5f}, {14.0f, 0.0f}, {28.0f, size.y - 28.0f});
    // Measured from the top, not the middle: 66 is half of a plain tip's height, and on the taller
    // mission strip the badge stays level with the instruction.
    Badge(strip, icon, pal::Orange, {0.0f, 1.0f}, {104.0f, -66.0f}, 100.0f);
    ui::Text* text = UiKit::AddLocalizedText(strip, TutorialScreen::TipsTextName, textKey, 34.0f, pal::Ink,
                                             ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    auto* textRect = text->rectTransform();
    textRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    textRect->SetPivot({0.5f, 1.0f});
    // The height comes from TipsSize even when `size` is larger, so on a mission strip the
    // instruction keeps to the upper part. Across, 780 - 230 leaves 550, and the shift of 60 puts
    // it from x = 175 to 725, to the right of the badge, which ends at 154.
    textRect->SetSizeDelta({-230.0f, TipsSize.y - 16.0f});
    textRect->SetAnchoredPosition({60.0f, -8.0f});
    return rect;
}

void AddTipMenu(GameObject* screen, const TipMenu& menuData) {
    GameObject* menu = MenuObject(screen, menuData.step);
    ui::RectTransform* strip = TipStrip(menu, menuData.textKey, menuData.icon, TipsSize);
    auto* tutorial = menu->AddComponent<NormalTutorialMenu>();
    tutorial->showInTutorialState = menuData.step;
    tutorial->enterTutorialState = menuData.next;
    tutorial->needHideOnShopMenu = menuData.hideOnShopMenu;
    tutorial->theTipsRoot.Reset(strip);
    // Without a next step the menu is complete here, and backBtn stays unset.
    if (menuData.next == S::NULL_) return;
    // A small round close button at the strip's right end moves on.
    ui::Image* face = UiKit::AddImage(strip->gameObject(), TutorialScreen::CloseButtonName, pal::Teal, 0.0f,
                                      "Builtin/Circle");
    face->SetRaycastTarget(true);
    UiKit::PlaceCentered(face->rectTransform(), {1.0f, 0.5f}, {-62.0f, 0.0f}, {76.0f, 76.0f});
    auto* button = face->gameObject()->AddComponent<ui::Button>();
    button->SetTargetGraphic(face);
    ui::Image* tick = UiKit::AddImage(face->gameObject(), "Icon", pal::White, 0.0f, HudIcons::Tick);
    tick->SetPreserveAspect(true);
    UiKit::PlaceCentered(tick->rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {46.0f, 46.0f});
    tutorial->backBtn.Reset(button);
}

// A dimmed backdrop that takes every touch while the card shows.
ui::Image* Backdrop(GameObject* menu) {
    ui::Image* bg = UiKit::AddImage(menu, TutorialScreen::BgName, vec4(0.0f, 0.0f, 0.0f, 0.8f));
    bg->rectTransform()->FillParent();
    bg->SetRaycastTarget(true);
    return bg;
}

// `y` runs from the card's top edge to the text, so it is negative. The width is taken from the
// welcome card but serves the guide card too; this holds as long as both are equally wide (860),
// giving 750.
ui::Text* CardText(GameObject* card, const std::string& name, const std::string& key, float size,
                   const vec4& color, float y, float height, ui::FontStyle style) {
    ui::Text* text =
        UiKit::AddLocalizedText(card, name, key, size, color, ui::TextAnchor::MiddleCenter, style);
    UiKit::PlaceCentered(text->rectTransform(), {0.5f, 1.0f}, {0.0f, y},
                         {WelcomeCardSize.x - 110.0f, height});
    return text;
}

// The shop's front in a few shapes: the wall, the red-and-white awning, the glass door and a window.
void ShopIllustration(GameObject* card) {
    // The pieces are added from back to front: glow, wall, awning, door, window, badge. The wall,
    // awning, door and window measure their height from the bottom edge of the art.
    GameObject* art = GameObject::Create("Illustration", card);
    UiKit::PlaceCentered(art, {0.5f, 1.0f}, {0.0f, -175.0f}, {360.0f, 250.0f});
    ui::Image* glow = UiKit::AddImage(art, "Glow", vec4(1.0f, 0.88f, 0.52f, 0.55f), 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(glow->rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {290.0f, 290.0f});
    ui::Image* wall = UiKit::AddImage(art, "Wall", pal::Cream, 18.0f);
    UiKit::PlaceCentered(wall->rectTransform(), {0.5f, 0.0f}, {0.0f, 80.0f}, {300.0f, 160.0f});
    constexpr int Stripes = 6;
    // Six stripes of 53.3 span x = -160 to 160, so the awning juts out 10 past the wall on each
    // side. The first centre is at -133.3 and the last at 133.3. In height it runs from 148 to 202
    // and covers the wall's top edge at 160.
    constexpr float StripeWidth = 320.0f / Stripes;
    for (int i = 0; i < Stripes; ++i) {
        ui::Image* stripe = UiKit::AddImage(art, "Awning." + std::to_string(i),
                                            i % 2 == 0 ? pal::TomatoRed : pal::White, 10.0f);
        UiKit::PlaceCentered(stripe->rectTransform(), {0.5f, 0.0f},
                             {-160.0f + StripeWidth * (static_cast<float>(i) + 0.5f), 175.0f},
                             {StripeWidth, 54.0f});
    }
    ui::Image* door = UiKit::AddImage(art, "Door", pal::Teal, 8.0f);
    UiKit::PlaceCentered(door->rectTransform(), {0.5f, 0.0f}, {-60.0f, 55.0f}, {80.0f, 110.0f});
    ui::Image* pane = UiKit::AddImage(art, "Window", pal::WindowPane, 8.0f);
    UiKit::PlaceCentered(pane->rectTransform(), {0.5f, 0.0f}, {60.0f, 75.0f}, {110.0f, 70.0f});
    Badge(art, HudIcons::Star, pal::Mustard, {1.0f, 1.0f}, {-6.0f, -6.0f}, 92.0f);
}

// A pop-up menu of a step: the dimmed backdrop and a centred card of `size`.
struct PopUp {
    GameObject* menu;
    ui::Image* bg;
    GameObject* card;
};

// The backdrop is made before the card so that the card lies over it; the other way round it would
// dim the card and take the touches meant for its button.
PopUp AddPopUp(GameObject* screen, S step, vec2 size) {
    GameObject* menu = MenuObject(screen, step);
    ui::Image* bg = Backdrop(menu);
    GameObject* card = UiKit::AddCard(menu, TutorialScreen::CardName, pal::Paper, size, CardRadius);
    UiKit::PlaceCentered(card, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    return {menu, bg, card};
}

// The pop-up's closing button `textKey`, `bottom` above the card's foot, moving the tutorial from `step` to
// `next`.
NormalTutorialMenu* ClosePopUp(const PopUp& popUp, const char* textKey, float bottom, S step, S next) {
    ui::Button* close = UiKit::AddButton(popUp.card, TutorialScreen::CloseButtonName, textKey, pal::Teal,
                                         pal::Paper, ButtonSize);
    UiKit::PlaceCentered(close->gameObject(), {0.5f, 0.0f}, {0.0f, bottom}, ButtonSize);
    // The component sits on the menu object, not on the card, and is given the backdrop and the
    // card separately as bg and menuRoot. It is returned so that a caller can set further options,
    // as AddWelcome does.
    auto* tutorial = popUp.menu->AddComponent<NormalTutorialMenu>();
    tutorial->showInTutorialState = step;
    tutorial->enterTutorialState = next;
    tutorial->bg.Reset(popUp.bg);
    tutorial->menuRoot.Reset(popUp.card->GetComponent<ui::RectTransform>());
    tutorial->backBtn.Reset(close);
    return tutorial;
}

// From the card's top the picture takes 50 to 300, the title 330 to 410, the body 415 to 525 and
// the button 560 to 660, out of 700. Changing one height means moving those below it.
void AddWelcome(GameObject* screen) {
    const PopUp popUp = AddPopUp(screen, S::介绍游戏, WelcomeCardSize);
    GameObject* card = popUp.card;
    ShopIllustration(card);
    CardText(card, "Title", "ui.引导.欢迎", 56.0f, pal::TomatoRed, -370.0f, 80.0f, ui::FontStyle::Bold);
    CardText(card, "Body", "ui.引导.介绍游戏", 36.0f, pal::SoftInk, -470.0f, 110.0f, ui::FontStyle::Normal);
    // Start leads to the guide card, whose own button leads to the first tip, so these two pop-ups
    // chain the opening. Only this one sets the flag about the player's movement; the guide keeps
    // the component's default.
    ClosePopUp(popUp, "ui.引导.开始", 90.0f, S::介绍游戏, S::弹窗引导)->needBanPlayerMoveOnMenuShow = true;
}

// The day's plan: three steps of a working day, each an icon with its caption.
void AddGuide(GameObject* screen) {
    const PopUp popUp = AddPopUp(screen, S::弹窗引导, GuideCardSize);
    GameObject* card = popUp.card;
    CardText(card, "Title", "ui.引导.第一天", 52.0f, pal::DeepTeal, -70.0f, 80.0f, ui::FontStyle::Bold);
    struct Plan {
        const char* icon;
        vec4 color;
        const char* key;
    };
    const Plan plan[] = {{HudIcons::Carton, pal::Orange, "ui.引导.计划.上架"},
                         {HudIcons::Coin, pal::Mustard, "ui.引导.计划.定价"},
                         {HudIcons::Cart, pal::Teal, "ui.引导.计划.收银"}};
    for (int i = 0; i < 3; ++i) {
        // The tiles stand at x = -250, 0 and 250 and are 230 wide, which leaves gaps of 20 and a
        // margin of 65 to the card's edges. A fourth step would not fit without narrower tiles.
        const float x = -250.0f + 250.0f * static_cast<float>(i);
        GameObject* item = GameObject::Create("Plan." + std::to_string(i), card);
        UiKit::PlaceCentered(item, {0.5f, 1.0f}, {x, -250.0f}, {230.0f, 230.0f});
        ui::Image* tile = UiKit::AddImage(item, "Tile", pal::Cream, 30.0f);
        tile->rectTransform()->FillParent();
        Badge(item, plan[i].icon, plan[i].color, {0.5f, 1.0f}, {0.0f, -72.0f}, 110.0f);
        ui::Text* caption = UiKit::AddLocalizedText(item, "Text", plan[i].key, 30.0f, pal::Ink,
                                                    ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
        UiKit::PlaceCentered(caption->rectTransform(), {0.5f, 0.0f}, {0.0f, 48.0f}, {220.0f, 80.0f});
    }
    CardText(card, "Body", "ui.引导.弹窗引导", 32.0f, pal::SoftInk, -420.0f, 90.0f, ui::FontStyle::Normal);
    ClosePopUp(popUp, "ui.引导.知道了", 80.0f, S::弹窗引导, S::视角控制);
}

// Makes a tip strip with a second text line for a step that counts customers; `customers` is the
// number needed and `next` the step that follows. It has no close button.
void AddCounterMission(GameObject* screen, S step, S next, const char* textKey, int customers) {
    GameObject* menu = MenuObject(screen, step);
    ui::RectTransform* strip = TipStrip(menu, textKey, HudIcons::Coin, MissionTipsSize);
    // Created empty and handed to the component below as missionText. It is anchored to the
    // strip's foot and spans 6 to 90 above it, with the same left and right limits as the
    // instruction.
    ui::Text* mission = UiKit::AddText(strip->gameObject(), TutorialScreen::MissionTextName, "", 30.0f,
                                       pal::Teal, ui::TextAnchor::UpperLeft, ui::FontStyle::Bold);
    auto* missionRect = mission->rectTransform();
    missionRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    missionRect->SetPivot({0.5f, 0.0f});
    missionRect->SetSizeDelta({-230.0f, 84.0f});
    missionRect->SetAnchoredPosition({60.0f, 6.0f});
    // The badge shown when the mission is done: a mint disc with a tick that pops up over the icon.
    GameObject* done = GameObject::Create(TutorialScreen::DoneName, strip->gameObject());
    // Same centre as the strip's icon badge but 108 across instead of 100, so at full scale it
    // hides that badge completely.
    UiKit::PlaceCentered(done, {0.0f, 1.0f}, {104.0f, -66.0f}, {108.0f, 108.0f});
    Badge(done, HudIcons::Tick, pal::Mint, {0.5f, 0.5f}, {0.0f, 0.0f}, 108.0f);
    // Scale zero keeps it hidden until the clip runs, and it equals the clip's first key, so
    // nothing jumps when the clip starts.
    done->transform()->SetLocalScale(vec3(0.0f));

    auto* animation = menu->AddComponent<Animation>();
    AnimationClip complete;
    // The name comes from the component's own constant, so the clip added here and the one it asks
    // for cannot drift apart. No default clip is set on this Animation.
    complete.name = CounterMissionTutorial::CompleteClip;
    complete.length = CompleteSeconds;
    // Track paths are relative to the menu, which holds the Animation: the strip is its child and
    // the tick badge the strip's child. Renaming or moving either object without changing the path
    // leaves its track without a target.
    const std::string donePath = std::string(TutorialScreen::TipsName) + "/" + TutorialScreen::DoneName;
    complete.AddTrack(donePath, TrackProperty::LocalScale, vec3(0.0f), vec3(1.0f), Ease::OutBack);
    // The strip starts at 1.12 of its size and settles back to 1 while the tick grows from
    // nothing, both within the clip's 0.6 seconds.
    complete.AddTrack(TutorialScreen::TipsName, TrackProperty::LocalScale, vec3(1.12f), vec3(1.0f),
                      Ease::OutBack);
    animation->AddClip(std::move(complete));

    auto* tutorial = menu->AddComponent<CounterMissionTutorial>();
    tutorial->showInTutorialState = step;
    tutorial->enterTutorialState = next;
    tutorial->needCustomer = customers;
    tutorial->theTipsRoot.Reset(strip);
    tutorial->missionText.Reset(mission);
}

}  // namespace

void TutorialScreen::Register() {
    // The menus refer to icons by key, so the icons are registered before the screen that uses
    // them. Only a builder is handed over here; Build makes the objects when it is called.
    HudIcons::RegisterAll();
    MainCanvas::AddScreen(
        Name, E_UIRootType::置顶, [](GameObject* root) { return Build(root); }, DrawOrder);
}

GameObject* TutorialScreen::Build(GameObject* root) {
    GameObject* screen = GameObject::Create(Name, root);
    screen->AddComponent<ui::RectTransform>()->FillParent();
    AddWelcome(screen);
    AddGuide(screen);
    // The missions are slotted in after the tips they follow, so the children keep the order of
    // the steps. Opening the shop is followed by serving 1 customer, and ending the day by serving
    // 5. Both hang on a row of the table: taking out that row would drop its mission as well.
    for (const TipMenu& menuData : TipMenus) {
        AddTipMenu(screen, menuData);
        if (menuData.step == S::引导开店)
            AddCounterMission(screen, S::收银台, S::购买商品, "ui.引导.收银台", 1);
        if (menuData.step == S::结束一天)
            AddCounterMission(screen, S::结账五次, S::许可证, "ui.引导.结账五次", 5);
    }
    screen->AddComponent<UI_Tutorial>();
    return screen;
}

}  // namespace mm::content
