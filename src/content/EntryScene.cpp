#include "content/EntryScene.h"

#include <string>

#include "content/FitToWidth.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "framework/AssetsManager.h"
#include "framework/E_SceneName.h"
#include "framework/FirstEye.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "framework/TavroInit.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/l10n/LocalizationSystem.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace mm::content {
namespace {

namespace pal = palette;

constexpr int ScreenSortingOrder = 0;
constexpr float AwningHeight = 150.0f;
constexpr int AwningStripes = 14;
constexpr glm::vec4 TextShadow{0.45f, 0.22f, 0.12f, 0.16f};
constexpr glm::vec4 BarTrack{0.46f, 0.31f, 0.21f, 0.16f};
constexpr float FloorHeight = 134.0f;
constexpr float RailHeight = 14.0f;
constexpr float TitleSize = 170.0f;
constexpr glm::vec2 TitleBox{1400.0f, 220.0f};
// Centres, from the middle of the screen.
constexpr glm::vec2 TitleAt{0.0f, 200.0f};
constexpr glm::vec2 LocalNameAt{0.0f, 60.0f};
constexpr glm::vec2 PanelAt{0.0f, -110.0f};
constexpr glm::vec2 StartButtonAt{0.0f, -310.0f};
constexpr glm::vec2 PanelSize{1040.0f, 170.0f};
constexpr glm::vec2 BarSize{900.0f, 36.0f};
constexpr glm::vec2 StartButtonSize{480.0f, 124.0f};

struct EntryWidgets {
    ui::Text* status = nullptr;
    ui::Image* bar = nullptr;
    ui::Button* start = nullptr;
};

EntryWidgets BuildScreen(GameObject* screen) {
    ui::Image* backdrop = UiKit::AddImage(screen, "Backdrop", pal::StartBackdrop);
    backdrop->rectTransform()->FillParent();
    // A shop floor along the bottom with a wooden rail, and the awning along the top.
    auto band = [screen](const char* name, const glm::vec4& color, float bottom, float height) {
        ui::Image* image = UiKit::AddImage(screen, name, color);
        image->rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        image->rectTransform()->SetPivot({0.5f, 0.0f});
        image->rectTransform()->SetSizeDelta({0.0f, height});
        image->rectTransform()->SetAnchoredPosition({0.0f, bottom});
    };
    band("Floor", pal::Mint, 0.0f, FloorHeight);
    band("Rail", pal::DarkWood, FloorHeight, RailHeight);
    UiKit::AddAwning(screen, AwningHeight, AwningStripes, pal::TomatoRed, pal::Paper);

    // The title, with a soft shadow, and the name in Chinese; offsets from the middle of the screen.
    constexpr glm::vec2 middle{0.5f, 0.5f};
    ui::Text* shadow = UiKit::AddText(screen, "Title.Shadow", "MiniMart", TitleSize, TextShadow,
                                      ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    shadow->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(shadow->gameObject(), middle, TitleAt + glm::vec2(6.0f, -8.0f), TitleBox);
    ui::Text* title = UiKit::AddText(screen, EntryScene::TitleName, "MiniMart", TitleSize, pal::TomatoRed,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    title->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(title->gameObject(), middle, TitleAt, TitleBox);
    ui::Text* local = UiKit::AddText(screen, "Title.Local", "迷你超市", 72.0f, pal::DeepTeal,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    UiKit::PlaceCentered(local->gameObject(), middle, LocalNameAt, {900.0f, 100.0f});

    // The gate's status line and download bar on a rounded card.
    ui::Image* panelShadow = UiKit::AddImage(screen, "Status.Shadow", glm::vec4(0.0f, 0.0f, 0.0f, 0.22f),
                                             0.0f, "Builtin/SoftShadow");
    panelShadow->SetType(ui::ImageType::Sliced);
    UiKit::PlaceCentered(panelShadow->gameObject(), middle, PanelAt + glm::vec2(0.0f, -8.0f),
                         PanelSize + glm::vec2(28.0f));
    ui::Image* panel = UiKit::AddImage(screen, "Status", pal::Paper, 32.0f);
    UiKit::PlaceCentered(panel->gameObject(), middle, PanelAt, PanelSize);
    EntryWidgets w;
    w.status = UiKit::AddText(panel->gameObject(), EntryScene::StatusTextName, "", 40.0f, pal::SoftInk,
                              ui::TextAnchor::MiddleCenter);
    w.status->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    UiKit::PlaceCentered(w.status->gameObject(), {0.5f, 1.0f}, {0.0f, -54.0f}, {PanelSize.x - 60.0f, 60.0f});
    ui::Image* track = UiKit::AddImage(panel->gameObject(), "Track", BarTrack, BarSize.y * 0.5f);
    UiKit::PlaceCentered(track->gameObject(), {0.5f, 0.0f}, {0.0f, 50.0f}, BarSize);
    w.bar =
        UiKit::AddFillBar(track->gameObject(), EntryScene::ProgressBarName, pal::Orange, BarSize.y * 0.5f);
    w.bar->rectTransform()->FillParent();

    w.start = UiKit::AddButton(screen, EntryScene::StartButtonName, "ui.开始.开始游戏", pal::Teal, pal::Paper,
                               StartButtonSize);
    UiKit::PlaceCentered(w.start->gameObject(), middle, StartButtonAt, StartButtonSize);

    // A portrait or narrow window is narrower than the title and the card: they shrink to fit it.
    for (GameObject* wide :
         {shadow->gameObject(), title->gameObject(), panelShadow->gameObject(), panel->gameObject()})
        wide->AddComponent<FitToWidth>();
    return w;
}

}  // namespace

void EntryScene::Register(Engine& engine) {
    engine.RegisterScene(Name, [](Scene& scene) { Build(scene); });
}

void EntryScene::Build(Scene& /*scene*/) {
    // The boot comes first: it switches the diagnostic log on, which the gate's first reports go to.
    GameObject* boot = GameObject::Create(BootName);
    if (attachBoot) {
        attachBoot(*boot);
    } else {
        GameTool::LogError("入口场景：没有设置启动组件，游戏无法启动");
    }

    // The entry screen speaks the language the game will start in: the saved one, else the player's.
    if (const std::string start = LocalizationManager::StartLocaleName(); !start.empty())
        l10n::LocalizationSystem::Get().SelectLocale(start);

    // Objects whose components read their fields at creation are built switched off, given their fields and
    // then switched on, as a scene file would hand them over.
    GameObject* screen = UiKit::OverlayCanvas(ScreenName, nullptr, ScreenSortingOrder);
    const EntryWidgets widgets = BuildScreen(screen);
    auto* entry = screen->AddComponent<FirstEye>();
    entry->btn_Start.Reset(widgets.start);
    entry->SceneName = E_SceneName::Main_Game_1;

    GameObject* gateObject = GameObject::Create(GateName);
    gateObject->SetActive(false);
    auto* gate = gateObject->AddComponent<TavroInit>();
    gate->txt_Value.Reset(widgets.status);
    gate->progressSlider.Reset(widgets.bar);
    gateObject->SetActive(true);

    GameObject::Create(AssetsManagerName)->AddComponent<AssetsManager>();
}

}  // namespace mm::content
