#include "content/ScreenControlScreen.h"

#include <string>

#include "content/HudIcons.h"
#include "content/HudScreen.h"
#include "content/MainCanvas.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/VirtualJoystick.h"
#include "shopfloor/MQButton.h"
#include "shopfloor/UI_ScreenControl.h"

namespace mm::content {
namespace {

namespace pal = palette;
using S = UI_ScreenControl;

constexpr glm::vec4 Clear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr glm::vec4 StickBase{1.0f, 0.98f, 0.94f, 0.30f};
constexpr glm::vec4 StickRim{1.0f, 0.98f, 0.94f, 0.75f};
constexpr glm::vec4 ShadowTone{0.0f, 0.0f, 0.0f, 0.28f};
constexpr glm::vec4 CrosshairEdge{0.0f, 0.0f, 0.0f, 0.45f};
constexpr float LabelSize = 30.0f;
constexpr float ShopIconShare = 0.64f;
constexpr float ShopButtonGap = 20.0f;
constexpr float FunctionLabelSize = 36.0f;

GameObject* Group(GameObject* parent, const std::string& name) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<ui::RectTransform>()->FillParent();
    return g;
}

// A round button: a soft shadow, a coloured disc that takes the touch, and a bold label.
GameObject* RoundButton(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                        float size, const glm::vec4& color, const std::string& labelKey, float labelSize) {
    ui::Image* shadow = UiKit::AddImage(parent, name + ".Shadow", ShadowTone, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(shadow->gameObject(), anchor, at + glm::vec2(0.0f, -6.0f), glm::vec2(size + 14.0f));
    ui::Image* face = UiKit::AddImage(parent, name, color, 0.0f, "Builtin/Circle");
    face->SetRaycastTarget(true);
    UiKit::PlaceCentered(face->gameObject(), anchor, at, glm::vec2(size));
    ui::Image* rim =
        UiKit::AddImage(face->gameObject(), "Rim", glm::vec4(1.0f, 1.0f, 1.0f, 0.55f), 0.0f, "Builtin/Ring");
    rim->rectTransform()->FillParent();
    if (!labelKey.empty()) {
        ui::Text* label =
            UiKit::AddLocalizedText(face->gameObject(), "Label", labelKey, labelSize, pal::Paper,
                                    ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
        label->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
        label->rectTransform()->FillParent();
    }
    return face->gameObject();
}

ui::Button* AddButton(GameObject* g) {
    auto* button = g->AddComponent<ui::Button>();
    button->SetTargetGraphic(g->GetComponent<ui::Image>());
    return button;
}

// A pulsing hint the tutorial shows over a button: a mustard ring with a dot.
void TutorialHand(GameObject* parent, const std::string& name, glm::vec2 at) {
    ui::Image* ring = UiKit::AddImage(parent, name, pal::Mustard, 0.0f, "Builtin/Ring");
    UiKit::PlaceCentered(ring->gameObject(), {0.5f, 0.5f}, at, glm::vec2(90.0f));
    ui::Image* dot = UiKit::AddImage(ring->gameObject(), "Dot", pal::Mustard, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(dot->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(36.0f));
    ring->gameObject()->SetActive(false);
}

void BuildStick(GameObject* content) {
    ui::Image* base = UiKit::AddImage(content, S::JoystickName, StickBase, 0.0f, "Builtin/Circle");
    base->SetRaycastTarget(true);
    UiKit::PlaceCentered(base->gameObject(), {0.0f, 0.0f}, {300.0f, 290.0f},
                         glm::vec2(ScreenControlScreen::StickSize));
    ui::Image* rim = UiKit::AddImage(base->gameObject(), "Rim", StickRim, 0.0f, "Builtin/Ring");
    rim->rectTransform()->FillParent();
    ui::Image* handleShadow =
        UiKit::AddImage(base->gameObject(), "Handle.Shadow", ShadowTone, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(handleShadow->gameObject(), {0.5f, 0.5f}, {0.0f, -5.0f},
                         glm::vec2(ScreenControlScreen::StickHandleSize + 10.0f));
    ui::Image* handle = UiKit::AddImage(base->gameObject(), "Handle", pal::Teal, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(handle->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f},
                         glm::vec2(ScreenControlScreen::StickHandleSize));
    ui::Image* shine =
        UiKit::AddImage(handle->gameObject(), "Rim", glm::vec4(1.0f, 1.0f, 1.0f, 0.5f), 0.0f, "Builtin/Ring");
    shine->rectTransform()->FillParent();
    auto* stick = base->gameObject()->AddComponent<ui::VirtualJoystick>();
    stick->SetDeadZone(0.1f);
    stick->SetHandleRange(0.6f);
    stick->SetHandle(handle->rectTransform());
    // The handle follows the stick: keep the shadow under it.
    handleShadow->gameObject()->SetParent(handle->gameObject(), true);
}

void BuildLookArea(GameObject* content) {
    // The view turns with a drag anywhere on the right of the screen; the area itself takes no touches (a
    // drag that starts on a widget never turns the view) and shows only a faint hint.
    ui::Image* area = UiKit::AddImage(content, S::LookAreaName, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    area->rectTransform()->SetAnchors({0.42f, 0.08f}, {0.98f, 0.92f});
    area->rectTransform()->SetSizeDelta({0.0f, 0.0f});
    area->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
    ui::Image* hint = UiKit::AddImage(area->gameObject(), "Hint", glm::vec4(1.0f, 1.0f, 1.0f, 0.10f), 40.0f);
    hint->rectTransform()->FillParent();
    ui::Image* rim =
        UiKit::AddImage(hint->gameObject(), "Edge", glm::vec4(1.0f, 1.0f, 1.0f, 0.35f), 0.0f, "Builtin/Ring");
    UiKit::PlaceCentered(rim->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(220.0f));
    hint->gameObject()->SetActive(false);
}

void BuildCrosshair(GameObject* content) {
    ui::Image* aim = UiKit::AddImage(content, S::AimAreaName, Clear);
    aim->SetRaycastTarget(true);
    UiKit::PlaceCentered(aim->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f},
                         glm::vec2(ScreenControlScreen::AimAreaSize));
    AddButton(aim->gameObject())->SetTransition(ui::Transition::None);
    ui::Image* edge = UiKit::AddImage(content, S::CrosshairName, CrosshairEdge, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(edge->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f},
                         glm::vec2(ScreenControlScreen::CrosshairSize + 6.0f));
    ui::Image* dot = UiKit::AddImage(edge->gameObject(), "Dot", pal::Paper, 0.0f, "Builtin/Circle");
    UiKit::PlaceCentered(dot->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f},
                         glm::vec2(ScreenControlScreen::CrosshairSize));
}

// The info card under the crosshair: the item's icon (first child, shown only with an icon), its name and
// its count.
void BuildInfo(GameObject* content) {
    // The card is the panel's own image, so that the icon can be its first child and still draw on top.
    GameObject* info = GameObject::Create(S::InfoName, content);
    UiKit::PlaceCentered(info, {0.5f, 0.5f}, {0.0f, -265.0f}, {560.0f, 128.0f});
    auto* card = info->AddComponent<ui::Image>();
    card->SetColor(pal::Paper);
    card->SetCornerRadius(30.0f);
    card->SetRaycastTarget(false);
    GameObject* logo = GameObject::Create("Logo", info);
    UiKit::PlaceCentered(logo, {0.0f, 0.5f}, {72.0f, 0.0f}, {100.0f, 100.0f});
    ui::Image* logoImage = UiKit::AddImage(logo, S::InfoLogoName, pal::White, 16.0f);
    logoImage->rectTransform()->FillParent();
    logoImage->SetPreserveAspect(true);
    logo->SetActive(false);
    ui::Text* name =
        UiKit::AddText(info, "Name", "", 44.0f, pal::Ink, ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    name->rectTransform()->FillParent();
    name->rectTransform()->SetOffsetMin({24.0f, 40.0f});
    name->rectTransform()->SetOffsetMax({-24.0f, -10.0f});
    ui::Text* count = UiKit::AddText(info, "Count", "", 32.0f, pal::SoftInk, ui::TextAnchor::MiddleCenter);
    count->rectTransform()->FillParent();
    count->rectTransform()->SetOffsetMin({24.0f, 10.0f});
    count->rectTransform()->SetOffsetMax({-24.0f, -78.0f});
    ui::Image* band = UiKit::AddImage(info, "Band", pal::Teal, 3.0f);
    band->rectTransform()->SetAnchors({0.1f, 0.0f}, {0.9f, 0.0f});
    band->rectTransform()->SetPivot({0.5f, 0.0f});
    band->rectTransform()->SetSizeDelta({0.0f, 6.0f});
    band->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
    info->SetActive(false);
}

// The function button: a touch area carrying the button, whose first children are its two faces (an
// icon each: use, put down) and whose last child is the tutorial hand. Each face brings its own disc and
// shadow, so a hidden button leaves nothing behind.
void BuildFunction(GameObject* content) {
    const glm::vec2 anchor{1.0f, 0.0f};
    const glm::vec2 at{-290.0f, 300.0f};
    const float size = ScreenControlScreen::FunctionSize;
    ui::Image* area = UiKit::AddImage(content, S::FunctionName, Clear, 0.0f, "Builtin/Circle");
    area->SetRaycastTarget(true);
    UiKit::PlaceCentered(area->gameObject(), anchor, at, glm::vec2(size));
    GameObject* button = area->gameObject();
    auto* mq = button->AddComponent<MQButton>();
    mq->animationType = ButtonAnimationType::Scale;
    mq->DownScale = 0.92f;
    const char* icons[] = {"ui.操作.使用", "ui.操作.放下"};
    const glm::vec4 faces[] = {pal::Teal, pal::Orange};
    for (int i = 0; i < 2; ++i) {
        GameObject* icon = GameObject::Create("Icon." + std::to_string(i), button);
        icon->AddComponent<ui::RectTransform>()->FillParent();
        ui::Image* shadow = UiKit::AddImage(icon, "Shadow", ShadowTone, 0.0f, "Builtin/Circle");
        UiKit::PlaceCentered(shadow->gameObject(), {0.5f, 0.5f}, {0.0f, -6.0f}, glm::vec2(size + 14.0f));
        ui::Image* face = UiKit::AddImage(icon, "Face", faces[i], 0.0f, "Builtin/Circle");
        face->rectTransform()->FillParent();
        ui::Image* ring =
            UiKit::AddImage(icon, "Ring", glm::vec4(1.0f, 1.0f, 1.0f, 0.6f), 0.0f, "Builtin/Ring");
        UiKit::PlaceCentered(ring->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(size - 30.0f));
        ui::Text* label = UiKit::AddLocalizedText(icon, "Label", icons[i], FunctionLabelSize, pal::Paper,
                                                  ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
        label->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
        label->rectTransform()->FillParent();
        icon->SetActive(i == 0);
    }
    TutorialHand(button, S::TutorialHandName, {-40.0f, 110.0f});
    // The long-press ring round the button, filled clockwise from the top.
    ui::Image* ring = UiKit::AddImage(content, S::ProgressName, pal::Mint, 0.0f, "Builtin/Ring");
    ring->SetType(ui::ImageType::Filled);
    ring->SetFillMethod(ui::FillMethod::Radial360);
    ring->SetFillOrigin(static_cast<int>(ui::FillOrigin::RadialTop));
    ring->SetFillAmount(0.0f);
    UiKit::PlaceCentered(ring->gameObject(), anchor, at, glm::vec2(size + 34.0f));
}

void BuildSmallButtons(GameObject* content) {
    const glm::vec2 anchor{1.0f, 0.0f};
    AddButton(RoundButton(content, S::JumpName, anchor, {-560.0f, 175.0f},
                          ScreenControlScreen::SmallButtonSize, pal::DeepTeal, "ui.操作.跳跃", LabelSize));

    GameObject* boxPanel = Group(content, S::BoxPanelName);
    GameObject* lid =
        RoundButton(boxPanel, S::BoxSwitchName, anchor, {-560.0f, 390.0f},
                    ScreenControlScreen::SmallButtonSize, pal::Orange, "ui.操作.开箱", LabelSize);
    AddButton(lid);
    TutorialHand(lid, S::TutorialHandName, {-30.0f, 70.0f});
    GameObject* placeMode = GameObject::Create(S::BoxPlaceModeName, boxPanel);
    UiKit::PlaceCentered(placeMode, anchor, {-790.0f, 175.0f}, {120.0f, 120.0f});
    placeMode->AddComponent<ui::Toggle>();

    // The shop button shares the display's top row: just left of its clock card, level with it, so that it
    // stays clear of the icon row under the clock and of the day prompts on the right edge.
    const float shopSize = ScreenControlScreen::ShopButtonSize;
    const glm::vec2 shopAt{
        -(HudScreen::ClockCardMargin + HudScreen::ClockCardWidth + ShopButtonGap + shopSize * 0.5f),
        -(HudScreen::ClockCardTop + HudScreen::ClockCardHeight * 0.5f) + 4.0f};
    // It opens the ordering computer, so it shows the computer: the display's own shop and offers buttons
    // carry the words "Shop" and "Offers", and two buttons labelled alike would read as one drawn twice.
    GameObject* shop =
        RoundButton(content, S::ShopName, {1.0f, 1.0f}, shopAt, shopSize, pal::TomatoRed, "", 0.0f);
    ui::Image* computer = UiKit::AddImage(shop, "Icon", pal::White, 0.0f, HudIcons::Computer);
    computer->SetPreserveAspect(true);
    computer->SetRaycastTarget(false);
    UiKit::PlaceCentered(computer->rectTransform(), {0.5f, 0.5f}, {0.0f, 2.0f},
                         glm::vec2(shopSize * ShopIconShare));
    AddButton(shop);
    TutorialHand(shop, S::ShopTutorialHandName, {-30.0f, -50.0f});
}

constexpr glm::vec2 PlaceSize{220.0f, 110.0f};
constexpr glm::vec2 TurnSize{180.0f, 96.0f};
constexpr glm::vec2 CancelSize{140.0f, 96.0f};
constexpr float PlaceGap = 12.0f;
constexpr float PlaceRowTextSize = 30.0f;
// From the screen centre: below the info card (265 under the centre, 128 high), a little left of the
// middle so that the row ends before the jump button in a 16:9 window.
constexpr glm::vec2 PlaceRowAt{-10.0f, -402.0f};

// The rack placement panel: place (the panel itself), turn left and right, cancel.
void BuildPlacement(GameObject* content) {
    // One row under the info card, between the stick and the jump button in a wide window and above them in
    // a tall one: cancel, turn left, place (the panel itself), turn right.
    GameObject* panel = GameObject::Create(S::PlaceModeName, content);
    UiKit::PlaceCentered(panel, {0.5f, 0.5f}, PlaceRowAt, PlaceSize);
    // The panel takes the touch; its shadow and face are children, so the shadow lies under the face.
    ui::Image* area = panel->AddComponent<ui::Image>();
    area->SetColor(Clear);
    area->SetRaycastTarget(true);
    ui::Image* back = UiKit::AddImage(panel, "Shadow", ShadowTone, 0.0f, "Builtin/SoftShadow");
    back->SetType(ui::ImageType::Sliced);
    back->rectTransform()->FillParent();
    ui::Image* face = UiKit::AddImage(panel, "Face", pal::Mint, PlaceSize.y * 0.5f);
    face->rectTransform()->FillParent();
    AddButton(panel)->SetTargetGraphic(face);
    ui::Text* label = UiKit::AddLocalizedText(panel, "Label", "ui.操作.放置", 40.0f, pal::Ink,
                                              ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    label->rectTransform()->FillParent();
    struct Side {
        const char* name;
        const char* key;
        float x;
        glm::vec2 size;
        glm::vec4 color;
    };
    const float turnX = PlaceSize.x * 0.5f + PlaceGap + TurnSize.x * 0.5f;
    const float cancelX = -(turnX + TurnSize.x * 0.5f + PlaceGap + CancelSize.x * 0.5f);
    for (const Side& side : {Side{S::TurnLeftName, "ui.操作.左转", -turnX, TurnSize, pal::Teal},
                             Side{S::TurnRightName, "ui.操作.右转", turnX, TurnSize, pal::Teal},
                             Side{S::CancelPlaceName, "ui.操作.取消", cancelX, CancelSize, pal::TomatoRed}}) {
        ui::Button* b = UiKit::AddButton(panel, side.name, side.key, side.color, pal::Paper, side.size);
        UiKit::PlaceCentered(b->gameObject(), {0.5f, 0.5f}, {side.x, 0.0f}, side.size);
        for (ui::Text* t : b->gameObject()->GetComponentsInChildren<ui::Text>(true))
            t->SetFontSize(PlaceRowTextSize);
    }
    panel->SetActive(false);
}

// The sell controls exist in the layout but are never offered (selling a rack is not in the game).
void BuildSell(GameObject* content) {
    ui::Button* sell =
        UiKit::AddButton(content, S::SellName, "ui.操作.卖出", pal::TomatoRed, pal::Paper, {220.0f, 90.0f});
    UiKit::PlaceCentered(sell->gameObject(), {0.5f, 0.0f}, {0.0f, 280.0f}, {220.0f, 90.0f});
    sell->gameObject()->SetActive(false);
    GameObject* panel = GameObject::Create(S::SellPanelName, content);
    UiKit::PlaceCentered(panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 300.0f});
    UiKit::AddImage(panel, "Card", pal::Paper, 30.0f)->rectTransform()->FillParent();
    ui::Text* ask = UiKit::AddLocalizedText(panel, "Text", "ui.操作.卖出确认", 36.0f, pal::Ink,
                                            ui::TextAnchor::MiddleCenter);
    ask->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -90.0f}, {580.0f, 120.0f});
    ui::Button* ok = UiKit::AddButton(panel, S::SellOkName, "ui.操作.确认卖出", pal::TomatoRed, pal::Paper,
                                      {240.0f, 90.0f});
    UiKit::PlaceCentered(ok->gameObject(), {0.5f, 0.0f}, {0.0f, 70.0f}, {240.0f, 90.0f});
    panel->SetActive(false);
}

}  // namespace

void ScreenControlScreen::Register() {
    HudIcons::RegisterAll();
    MainCanvas::AddScreen(S::ScreenName, E_UIRootType::普通窗口,
                          [](GameObject* root) { return Build(root); });
}

GameObject* ScreenControlScreen::Build(GameObject* root) {
    GameObject* screen = GameObject::Create(S::ScreenName, root);
    screen->AddComponent<ui::RectTransform>()->FillParent();
    GameObject* content = Group(screen, S::ContentName);
    BuildLookArea(content);
    BuildCrosshair(content);
    BuildInfo(content);
    BuildStick(content);
    BuildPlacement(content);
    BuildSell(content);
    BuildSmallButtons(content);
    BuildFunction(content);
    screen->AddComponent<UI_ScreenControl>();
    return screen;
}

}  // namespace mm::content
