// Rendering costs: a frame of 2,000 primitives in 20 materials at 1280 x 720 (needs a display; run it under
// xvfb-run on a machine without one), the CPU side of building the draw list, and drawing unchanged text.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/minimart_bench --benchmark_filter=Render

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderQueue.h"
#include "host/render/RenderWorld.h"
#include "host/render/Renderer.h"
#include "host/render/text/FontLibrary.h"
#include "host/render/text/TextCache.h"
#include "host/window/Window.h"

namespace {

using namespace mm;
using namespace mm::render;

// 2,000 objects in 50 columns make 40 rows. With the spacing of 1.2 the grid runs from x = -30 to
// 28.8 and from z = -10 to 36.8.
constexpr int Objects = 2000;
constexpr int Materials = 20;
constexpr int GridColumns = 50;
constexpr float Spacing = 1.2f;

// Adds user and system time. The two microsecond parts can exceed a million together, which the
// sum in doubles carries over: 3 s and 1,500,000 us give 4.5.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// 2,000 primitives of five kinds in 20 materials on a floor, a sun, a fill, four lamps, a camera that
// looks over them all from above the first row.
void BuildCrowd() {
    const PrimitiveType shapes[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                    PrimitiveType::Capsule, PrimitiveType::Cone};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < Materials; ++i) {
        // Runs from 0 to 0.95, so red rises from 0.5 to 0.975 while green falls from 0.7 to 0.415,
        // and no two materials share a colour.
        const float t = static_cast<float>(i) / Materials;
        materials.push_back(
            Material::Create("M" + std::to_string(i), {0.5f + 0.5f * t, 0.4f + 0.3f * (1 - t), 0.3f, 1}));
    }
    auto floor = Material::Create("Floor", {0.8f, 0.75f, 0.65f, 1});
    GameObject* ground = GameObject::Create("Floor");
    ground->transform()->SetLocalScale({GridColumns * Spacing + 4, 1, GridColumns * Spacing + 4});
    ground->transform()->SetPosition({0, 0, 10});
    ground->AddComponent<MeshRenderer>(PrimitiveType::Plane, floor);
    for (int i = 0; i < Objects; ++i) {
        const int col = i % GridColumns, row = i / GridColumns;
        GameObject* g = GameObject::Create("Item");
        g->transform()->SetPosition({(static_cast<float>(col) - GridColumns * 0.5f) * Spacing, 0.5f,
                                     static_cast<float>(row) * Spacing - 10.0f});
        // 37 and 360 have no common factor, so any 360 items in a row all have different angles;
        // item 10 gets 370 % 360 = 10 degrees.
        g->transform()->SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        g->transform()->SetLocalScale(glm::vec3(0.8f));
        // Five neighbours share a material but differ in shape, and the pattern repeats after 100
        // items: item 107 is a cylinder (107 % 5 = 2) in material 1 (21 % 20). Each of the 100
        // pairs of shape and material thus occurs 20 times, scattered over the grid, which gives
        // the batching something to gather.
        g->AddComponent<MeshRenderer>(shapes[i % 5], materials[static_cast<std::size_t>(i / 5 % Materials)]);
    }
    GameObject* sun = GameObject::Create("City.Light");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>(LightType::Directional)->SetIntensity(0.8f);
    GameObject* fill = GameObject::Create("City.Light.01");
    fill->transform()->SetEulerAngles({25, -140, 0});
    fill->AddComponent<Light>(LightType::Directional)->SetIntensity(0.3f);
    for (int i = 0; i < Light::MaxPointLights; ++i) {
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->transform()->SetPosition({static_cast<float>(i) * 8.0f - 12.0f, 2.5f, 0.0f});
        Light* l = lamp->AddComponent<Light>(LightType::Point);
        l->SetRange(6.0f);
    }
    GameObject* eye = GameObject::Create("Eye");
    eye->SetTag(Camera::MainCameraTag);
    eye->transform()->SetPosition({0, 9, -22});
    eye->transform()->SetEulerAngles({22, 0, 0});
    // The last row lies 58.8 units beyond the camera along z, well inside the far plane at 120.
    eye->AddComponent<Camera>()->SetClipPlanes(0.1f, 120.0f);
}

// A whole frame: engine step, draw list, GL submission and the software rasteriser finishing the frame.
void BM_RenderFrame2000Objects20Materials(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    Engine engine;
    engine.SetSimulatedTime(true);
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    // Declared before the renderer, so it is destroyed after it and the renderer is torn down
    // while its window exists.
    std::unique_ptr<Window> window = Window::Open(options);
    if (!window) {
        state.SkipWithError(("no window: " + Window::lastError()).c_str());
        return;
    }
    Renderer renderer;
    if (!renderer.Init(window->isGles(), samples)) {
        state.SkipWithError("renderer does not start");
        return;
    }
    BuildCrowd();
    const glm::ivec2 size(1280, 720);
    Input::SetScreenSize(glm::vec2(size));
    for (int warm = 0; warm < 5; ++warm) {
        engine.Step(1.0f / 60.0f);
        renderer.Render(size);
    }
    // Waits for the warm-up frames to finish drawing; otherwise their remaining work would be
    // charged to the first measured frame and to the CPU time.
    glFinish();
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        renderer.Render(size);
        // GL calls may return before the drawing is done. Waiting here puts the whole cost of a
        // frame into its own iteration.
        glFinish();
    }
    // CPU time of every thread (the software rasteriser's too) per frame: the work, whatever the load.
    state.counters["cpu_ms_all_threads"] = (ProcessCpuSeconds() - cpuBefore) * 1000.0 /
                                           static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    const RenderStats& s = renderer.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["drawn"] = s.instances;
    state.counters["culled"] = s.culled;
    state.counters["triangles"] = s.triangles;
    // Taken from the renderer and not from the argument, so the report shows the count it says it
    // uses.
    state.counters["samples"] = renderer.samples();
    // A rate counter is divided by the measured time: 50 iterations in 2 s are reported as 25.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Runs once with one sample per pixel and once with four. Wall time is used because the main
// thread's CPU time would miss work done on other threads.
BENCHMARK(BM_RenderFrame2000Objects20Materials)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU part alone: culling, sorting and batching 2,000 renderers.
void BM_RenderQueueBuild2000Objects(benchmark::State& state) {
    Engine engine;
    engine.SetSimulatedTime(true);
    BuildCrowd();
    // One step before the camera and the renderer list are read keeps the new objects' first frame
    // out of the timing. No window or GL context is opened for this benchmark.
    engine.Step(1.0f / 60.0f);
    const Camera* cam = Camera::main();
    // The view matrix is applied first, then the projection, at the same 16:9 shape as 1280 x 720.
    // The view is built once, so each pass culls and sorts the same scene from the same place.
    const RenderView view{cam->ProjectionMatrix(16.0f / 9.0f) * cam->ViewMatrix(),
                          cam->transform()->Position(), cam->transform()->Forward(), 0xFFFFFFFFu};
    RenderQueue queue;
    for (auto _ : state) {
        queue.Build(RenderWorld::Get().renderers(), view);
        // Marks the result as used, so the compiler cannot discard the build.
        benchmark::DoNotOptimize(queue.instances().data());
    }
    state.counters["batches"] = static_cast<double>(queue.opaqueBatches().size());
    state.counters["drawn"] = queue.visibleCount();
}
BENCHMARK(BM_RenderQueueBuild2000Objects)->Unit(benchmark::kMicrosecond);

// Asking for 50 texts that were already rasterised: lookups only.
void BM_RenderTextCacheUnchangedTexts(benchmark::State& state) {
    // Without a font there is nothing to rasterise, so the benchmark is skipped before a cache is
    // made.
    if (!FontLibrary::Get().Ensure()) {
        state.SkipWithError("no font");
        return;
    }
    TextCache cache;
    std::vector<TextRequest> requests;
    for (int i = 0; i < 50; ++i) {
        TextRequest r;
        // The index makes each text different, so the requests cannot share an entry: 7 gives
        // "Item 7 商品 ¥21.50".
        r.text = "Item " + std::to_string(i) + " 商品 ¥" + std::to_string(i * 3) + ".50";
        r.pixelSize = 24;
        requests.push_back(r);
    }
    // The first request for each text does the rasterising, here and untimed.
    for (const TextRequest& r : requests)
        cache.Get(r);
    for (auto _ : state) {
        for (const TextRequest& r : requests)
            benchmark::DoNotOptimize(cache.Get(r));
        // Closes each pass as a frame of its own, so its cost is part of the measured time along
        // with the 50 lookups.
        cache.EndFrame();
    }
    // Counts from the creation of the cache, the filling pass included. A figure that grows with
    // the number of iterations would mean that the loop measured more than lookups.
    state.counters["rasterizations"] = static_cast<double>(cache.rasterizations());
}
BENCHMARK(BM_RenderTextCacheUnchangedTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
