/*
 * Builds the screen seen while a scene loads: a backdrop with an awning, a large percentage, a
 * caption, a progress bar and a version text. Register ties the builder to the scene's name in the
 * engine. Build creates everything under a switched-off canvas, passes the percentage and the bar
 * to LoadingUI and switches the canvas on as its last step.
 */
#include "content/LoadingScene.h"

#include <string_view>

#include "content/FitToWidth.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "framework/LoadingUI.h"
#include "framework/SceneController.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace mm::content {
namespace {

namespace pal = palette;

// Under the main canvas, which is switched on while this screen shows.
constexpr int ScreenSortingOrder = 5;
constexpr float AwningHeight = 150.0f;
constexpr int AwningStripes = 14;
constexpr glm::vec4 BarTrack{0.46f, 0.31f, 0.21f, 0.16f};
constexpr glm::vec2 BarSize{1100.0f, 44.0f};

// If the two names ever differ, compilation stops here, rather than the scene lookup failing at
// run time. The string_view makes this a comparison of characters, not of pointers.
static_assert(std::string_view(LoadingScene::Name) == SceneController::LoadingSceneName);

}  // namespace

void LoadingScene::Register(Engine& engine) {
    engine.RegisterScene(Name, [](Scene& scene) { Build(scene); });
}

void LoadingScene::Build(Scene& /*scene*/) {
    GameObject* screen = UiKit::OverlayCanvas(ScreenName, nullptr, ScreenSortingOrder);
    // Switched on once its fields are set: enabling the screen starts the loading.
    screen->SetActive(false);

    ui::Image* backdrop = UiKit::AddImage(screen, "Backdrop", pal::StartBackdrop);
    backdrop->rectTransform()->FillParent();
    UiKit::AddAwning(screen, AwningHeight, AwningStripes, pal::Teal, pal::Paper);

    ui::Text* percent = UiKit::AddText(screen, PercentTextName, "0%", 150.0f, pal::TomatoRed,
                                       ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    percent->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    percent->rectTransform()->Place({0.5f, 0.56f}, {0.0f, 0.0f}, {700.0f, 200.0f});
    ui::Text* caption = UiKit::AddLocalizedText(screen, "Caption", "ui.加载.加载中", 54.0f, pal::SoftInk,
                                                ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    // Shares the percentage's anchor, so the caption stays 150 units below it at any window
    // height.
    caption->rectTransform()->Place({0.5f, 0.56f}, {0.0f, -150.0f}, {900.0f, 80.0f});

    ui::Image* track = UiKit::AddImage(screen, "Track", BarTrack, BarSize.y * 0.5f);
    track->rectTransform()->Place({0.5f, 0.3f}, {0.0f, 0.0f}, BarSize);
    ui::Image* bar = UiKit::AddFillBar(track->gameObject(), ProgressBarName, pal::Orange, BarSize.y * 0.5f);
    bar->rectTransform()->FillParent();
    // A portrait or narrow window is narrower than the bar: it shrinks to fit with its margins.
    track->gameObject()->AddComponent<FitToWidth>();
    caption->gameObject()->AddComponent<FitToWidth>();

    ui::Text* version = UiKit::AddText(screen, LoadingUI::VersionTextName, "", 34.0f, pal::SoftInk,
                                       ui::TextAnchor::LowerRight);
    version->rectTransform()->Place({1.0f, 0.0f}, {-40.0f, 30.0f}, {400.0f, 60.0f});

    // Added while the screen is off, so that the component does not start before both references
    // are set.
    auto* loading = screen->AddComponent<LoadingUI>();
    loading->txt_Value.Reset(percent);
    loading->progressSlider.Reset(bar);
    screen->SetActive(true);
}

}  // namespace mm::content
