// Thirty dry-goods racks of four layers, every layer stocked full: the frame's draw calls at 1280 x 720
// (needs a display; run under xvfb-run), and the rack logic of a frame without rendering.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build-rel/bench/minimart_bench --benchmark_filter=Racks

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "content/ProductModels.h"
#include "content/RackModels.h"
#include "data/DataController.h"
#include "data/E_ItemKeyWord.h"
#include "data/ItemData.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Renderer.h"
#include "host/window/Window.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RayCheck.h"

namespace {

using namespace mm;

// Thirty racks in six columns make five rows: rack 29 gets column 5 and row 4, which puts it at x
// = (5 - 3) * 1.2 = 2.4 and z = 4 * 2 + 3 = 11.
constexpr int Racks = 30;
constexpr int Columns = 6;
constexpr int DryRackItem = 45;
// One product per layer, four kinds: water, noodles, chips, cola.
constexpr int Products[] = {4, 5, 6, 7};

// The rack pointers are borrowed, so they are good only while the game objects live; both
// benchmarks create their Engine before the shop and keep it until they return. `goods` counts
// only the items a layer accepted.
struct Shop {
    std::vector<RackItem*> racks;
    int goods = 0;
};

// The racks in rows facing the camera, each layer filled to its box size.
Shop BuildStockedShop() {
    DataController::Instance().LoadData();
    Shop shop;
    for (int i = 0; i < Racks; ++i) {
        GameObject* g = content::RackModels::Build("干货架.0", nullptr);
        const int column = i % Columns;
        const int row = i / Columns;
        g->transform()->SetPosition({(static_cast<float>(column) - Columns * 0.5f) * 1.2f, 0.0f,
                                     static_cast<float>(row) * 2.0f + 3.0f});
        g->transform()->SetEulerAngles({0.0f, 180.0f, 0.0f});
        RackItem* rack = g->GetComponent<RackItem>();
        RackItemData data;
        data.RackGoodsID = DryRackItem;
        data.RackID = "bench-" + std::to_string(i);
        data.OnSet = true;
        // Reads the transform, so it has to come after the position and the turn are set and
        // before the data is handed to the rack.
        data.RecordPosAndRot(*g->transform());
        rack->InitForRackItemData(data, nullptr, false);
        for (std::size_t l = 0; l < rack->layoutScripts.size(); ++l) {
            RackLayout* layer = rack->layoutScripts[l].Get();
            // The kind follows the layer index and wraps, so a fifth layer would hold product 4
            // again.
            const int id = Products[l % 4];
            const std::string model = ItemData::ReadInfo(id, E_ItemKeyWord::prefabsname);
            // A layer is full when it refuses an item, so the loop needs no capacity figure; 64 is
            // only the upper limit that ends it if no refusal comes.
            for (int n = 0; n < 64; ++n) {
                GameObject* goods = content::ProductModels::Build(model, nullptr);
                auto* product = goods->AddComponent<ProductItem>();
                product->id = id;
                product->type = StorageType::常温包装;
                if (!layer->ReceiveGoods(goods)) {
                    // The refused item belongs to no layer. Removing it at once keeps it out of
                    // the drawn frames and out of the count.
                    GameObject::DestroyImmediate(goods);
                    break;
                }
                ++shop.goods;
            }
        }
        shop.racks.push_back(rack);
    }
    GameObject* sun = GameObject::Create("City.Light");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<render::Light>(render::LightType::Directional)->SetIntensity(0.8f);
    GameObject* eye = GameObject::Create("Eye");
    eye->SetTag(render::Camera::MainCameraTag);
    eye->transform()->SetPosition({0.0f, 3.0f, -4.0f});
    eye->transform()->SetEulerAngles({18.0f, 0.0f, 0.0f});
    eye->AddComponent<render::Camera>()->SetClipPlanes(0.1f, 80.0f);
    return shop;
}

void BM_RacksFrame30StockedRacks(benchmark::State& state) {
    // Locals are destroyed in reverse order: the renderer goes first while its window still
    // exists, and the engine last.
    Engine engine;
    engine.SetSimulatedTime(true);
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    std::unique_ptr<Window> window = Window::Open(options);
    if (!window) {
        state.SkipWithError(("no window: " + Window::lastError()).c_str());
        return;
    }
    render::Renderer renderer;
    if (!renderer.Init(window->isGles(), 1)) {
        state.SkipWithError("renderer does not start");
        return;
    }
    const Shop shop = BuildStockedShop();
    const glm::ivec2 size(1280, 720);
    Input::SetScreenSize(glm::vec2(size));
    // 90 steps of 1/60 s give the racks 1.5 s of game time before timing starts, so start-up work
    // stays out of the result.
    for (int warm = 0; warm < 90; ++warm) {
        engine.Step(1.0f / 60.0f);
        renderer.Render(size);
    }
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        renderer.Render(size);
    }
    // Read once after the loop, so the counters describe the last frame and are not averages.
    const render::RenderStats& s = renderer.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["drawn"] = s.instances;
    state.counters["ui_quads"] = s.uiQuads;
    state.counters["goods"] = shop.goods;
}
BENCHMARK(BM_RacksFrame30StockedRacks)->Unit(benchmark::kMillisecond)->UseRealTime();

// The racks' own work in a frame (layers, labels, outlines, probes of placed racks): their updates run
// by hand, as the engine runs them.
void BM_RacksLogic30StockedRacks(benchmark::State& state) {
    Engine engine;
    engine.SetSimulatedTime(true);
    const Shop shop = BuildStockedShop();
    for (int warm = 0; warm < 90; ++warm)
        engine.Step(1.0f / 60.0f);
    // Collected once, outside the timing, so that neither the search nor the casts are measured.
    // The tests are joined by "or", so a component that matches several of these types is still
    // listed once.
    std::vector<Component*> parts;
    for (RackItem* rack : shop.racks)
        for (const auto& c : rack->gameObject()->GetComponentsInChildren<Component>(true))
            if (dynamic_cast<RackItem*>(c) || dynamic_cast<RackLayout*>(c) || dynamic_cast<BaseItem*>(c) ||
                dynamic_cast<RayCheck*>(c))
                parts.push_back(c);
    // One iteration is one update of every listed component. The engine is not stepped here, which
    // leaves the rest of its frame out of the figure.
    for (auto _ : state) {
        for (Component* c : parts)
            c->Update();
        // Makes the compiler treat memory as read, so the updates' writes cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    state.counters["components"] = static_cast<double>(parts.size());
    state.counters["goods"] = shop.goods;
}
BENCHMARK(BM_RacksLogic30StockedRacks)->Unit(benchmark::kMicrosecond);

}  // namespace
