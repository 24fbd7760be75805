// The player's own frame cost in the furnished shop: the gaze (a ray through the screen centre, up to five
// hits), the control screen's refresh and the walk with the stick held and a look drag going on. Budget:
// 20 microseconds for the three together. The rest of each frame (physics, widgets) runs between the timed
// parts and is not counted.

#include <benchmark/benchmark.h>

#include <chrono>

#include "content/PlayerObject.h"
#include "content/ScreenControlScreen.h"
#include "content/ShopBuilding.h"
#include "content/ShopFurniture.h"
#include "data/GameDefine.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiTestKit.h"
#include "host/ui/VirtualJoystick.h"
#include "shopfloor/LookWhatLook.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/PMoveAndView.h"
#include "shopfloor/UI_ScreenControl.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

struct Shop {
    mm::PBehaviour* player = nullptr;
    mm::UI_ScreenControl* controls = nullptr;
};

// The shop building with its furniture, the player facing the ordering computer, the control screen on a
// landscape canvas with the stick pulled half forward and a finger dragging slowly on the right.
Shop BuildShop(mm::Engine& engine) {
    mm::Input::Clear();
    mm::Input::SetScreenSize({1280.0f, 720.0f});
    mm::GameObject* plot = mm::GameObject::Create("SuperMarketPos");
    mm::GameObject* building = mm::content::ShopBuilding::Build(plot);
    mm::content::ShopFurniture::Build(building);
    mm::GameObject* body = mm::content::PlayerObject::Build({5.4f, 0.0f, 4.6f}, 36.0f, 8.0f);
    mm::GameObject* canvas = mm::GameObject::Create("Canvas");
    canvas->AddComponent<mm::ui::RectTransform>();
    canvas->AddComponent<mm::ui::Canvas>();
    auto* scaler = canvas->AddComponent<mm::ui::CanvasScaler>();
    scaler->SetScaleMode(mm::ui::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920.0f, 1080.0f});
    Shop shop;
    shop.player = body->GetComponent<mm::PBehaviour>();
    shop.controls = mm::content::ScreenControlScreen::Build(canvas)->GetComponent<mm::UI_ScreenControl>();
    shop.controls->UIInit();
    shop.controls->ShowUI();
    shop.player->MyLeg()->Init(shop.controls->Joystick());
    engine.Step(Frame);
    const glm::vec2 stick = mm::ui::UiTestKit::ScreenCenter(shop.controls->Joystick()->gameObject());
    mm::Input::TouchDown(1, stick);
    mm::Input::TouchDown(2, {900.0f, 300.0f});
    engine.Step(Frame);
    mm::Input::TouchMove(1, stick + glm::vec2(0.0f, 40.0f));
    engine.Step(Frame);
    return shop;
}

void BM_PlayerGazeControlsAndWalk(benchmark::State& state) {
    mm::Engine engine;
    engine.SetSimulatedTime(true);
    const Shop shop = BuildShop(engine);
    mm::LookWhatLook* eyes = shop.player->MyEyes();
    mm::PMoveAndView* legs = shop.player->MyLeg();
    const glm::vec2 stick = mm::ui::UiTestKit::ScreenCenter(shop.controls->Joystick()->gameObject());
    const glm::vec3 home = shop.player->transform()->Position();
    const glm::vec2 homeLook = legs->mouseLook;
    float x = 900.0f;
    long frame = 0;
    long inSight = 0;
    // The engine leaves the three parts alone: the loop runs each once a frame, timed.
    eyes->SetEnabled(false);
    legs->SetEnabled(false);
    shop.controls->SetEnabled(false);
    for (auto _ : state) {
        // The look finger sways half a pixel a frame; the player steps to and fro in front of the computer,
        // put back at its place every two seconds so that small differences between the ways do not add up.
        const bool forth = (frame / 60) % 2 == 0;
        x += forth ? 0.5f : -0.5f;
        mm::Input::TouchMove(2, {x, 300.0f});
        mm::Input::TouchMove(1, stick + glm::vec2(0.0f, forth ? 40.0f : -40.0f));
        engine.Step(Frame);
        if (frame % 120 == 0) {
            shop.player->transform()->SetPosition(home);
            legs->mouseLook = homeLook;
        }
        ++frame;
        const auto start = std::chrono::steady_clock::now();
        eyes->Gaze();
        shop.controls->Update();
        legs->Update();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (shop.player->OnGazeWhat()) ++inSight;
    }
    // The share of frames with the computer in sight (its outline lit, the info panel filled).
    state.counters["in_sight"] = frame > 0 ? static_cast<double>(inSight) / static_cast<double>(frame) : 0.0;
    mm::Input::Clear();
}
BENCHMARK(BM_PlayerGazeControlsAndWalk)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
