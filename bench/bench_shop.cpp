// The shop as the player sees it: the game booted through its own scenes (entry, loading, "Main_Game_1"),
// so the figures grow with the content that lands, then measured frame by frame.
//
// Windowed (needs a display; on a machine without one run it under Xvfb, with a screen large enough for
// 1920 x 1080 and the software rasteriser on two threads, the phone-sized budget):
//
//   export LP_NUM_THREADS=2
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-rel/bench/minimart_bench --benchmark_filter=Shop
//       (add --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians of runs)
//
// Each windowed benchmark reports the median and 90th percentile frame (pump, step, render, swap; no
// vsync), the CPU time of all threads per frame (the software rasteriser's included: the work, whatever the
// load), the draw calls and triangles of the last frame, the render scale in use, how much of the overlay's
// cached layer was redrawn and the load average when it started (these machines are shared: read the wall
// times with it).

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "boot/GameBoot.h"
#include "content/ShopScene.h"
#include "customers/NpcManager.h"
#include "customers/Npc_Behaviour.h"
#include "host/DataPaths.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "host/render/LightBake.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Primitives.h"
#include "host/render/RenderWorld.h"
#include "host/render/Renderer.h"
#include "host/window/Window.h"
#include "progression/TutorialManager.h"

namespace {

using namespace mm;
namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr float FixedStep = 1.0f / 60.0f;
// Start-up (entry gate, loading screen) takes a few seconds of game time; this is a generous limit.
constexpr int MaxBootFrames = 60 * 30;
// Frames run in the shop before measuring: deferred work, caches and the automatic render scale settle.
constexpr int SettleFrames = 240;
// The street fills over the first half minute in the shop (a passer-by every one to two seconds): the
// headless frames are measured after it, when everyone is out walking.
constexpr int StreetFillFrames = 60 * 30;
// A real frame longer than this is stepped as this long (as the program does).
constexpr float MaxRealStep = 0.1f;

double LoadAverage() {
    double load = -1.0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1.0;
        std::fclose(f);
    }
    return load;
}

// CPU seconds of every thread of the process (the software rasteriser's too): the work done, whatever
// else the machine is running.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    const auto k = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

// A fresh data folder with the preference store in it, an engine on the simulated clock, and the game's
// scenes registered as the program registers them.
class ShopSession {
public:
    ShopSession() {
        char pattern[] = "/tmp/minimart-bench-XXXXXX";
        if (const char* made = mkdtemp(pattern)) dataDir_ = made;
        DataPaths::SetDataFolder(dataDir_);
        DataPaths::EnsureDataFolder();
        PrefStore::Get().Open(dataDir_ + "/prefs.sqlite");
        engine_ = std::make_unique<Engine>();
        engine_->SetSimulatedTime(true);
        engine_->clock().UseSimulated();
    }
    ~ShopSession() {
        engine_.reset();
        PrefStore::Get().Close();
        DataPaths::SetDataFolder("");
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
    ShopSession(const ShopSession&) = delete;
    ShopSession& operator=(const ShopSession&) = delete;

    Engine& engine() { return *engine_; }

    // Boots the game from its entry scene, steps until the shop scene is active, then lets it settle.
    // `frame` runs one frame (a headless step, or a step with rendering).
    template <class Frame>
    bool BootToShop(Frame frame) {
        // As the program starts it: the scenes with the game's managers, the heads-up display and the
        // controls.
        TutorialManager::SaveCompletedUnlessStarted();
        boot::GameBoot::Register(*engine_);
        if (!boot::GameBoot::Boot(*engine_)) return false;
        for (int i = 0; i < MaxBootFrames && !InShop(); ++i)
            frame();
        if (!InShop()) return false;
        for (int i = 0; i < SettleFrames; ++i)
            frame();
        return true;
    }
    // The same with headless steps; a shop that never comes up skips the benchmark with the reason.
    bool BootToShopHeadless(benchmark::State& state) {
        if (BootToShop([this] { engine_->Step(FixedStep); })) return true;
        state.SkipWithError("the shop scene did not become active");
        return false;
    }
    bool InShop() const { return engine_->activeScene().name() == content::ShopScene::Name; }

private:
    std::string dataDir_;
    std::unique_ptr<Engine> engine_;
};

// Static boxes added to the shop scene, out of the way behind the shop, for the scaling benchmark.
void AddStaticBoxes(int count) {
    GameObject* root = GameObject::Create("Bench.StaticBoxes");
    root->transform()->SetPosition({0.0f, 0.0f, -60.0f});
    constexpr int Columns = 100;
    for (int i = 0; i < count; ++i) {
        GameObject* g = GameObject::Create("Box", root);
        g->transform()->SetLocalPosition(
            {static_cast<float>(i % Columns) * 0.5f, 0.25f, -static_cast<float>(i / Columns) * 0.5f});
        g->transform()->SetLocalScale(glm::vec3(0.3f));
        g->AddComponent<render::MeshRenderer>(render::PrimitiveType::Box);
    }
}

// --- headless ---

// Takes everyone off the street and out of the shop (the manager that sends them, every passer-by and
// customer), so that what the frame costs without anyone walking can be told from what the walkers cost.
int ClearThePeople(Engine& engine) {
    int removed = 0;
    Scene& scene = engine.activeScene();
    for (int i = 0; i < scene.rootCount(); ++i) {
        GameObject* root = scene.root(i);
        if (NpcManager* manager = root->GetComponentInChildren<NpcManager>(true)) {
            GameObject::Destroy(manager->gameObject());
            ++removed;
        }
        for (Npc_Behaviour* person : root->GetComponentsInChildren<Npc_Behaviour>(true)) {
            GameObject::Destroy(person->gameObject());
            ++removed;
        }
    }
    return removed;
}

// Measures one frame of the shop without rendering, with `range(0)` extra static mesh renderers, once the
// street has filled; with `nobodyWalking`, after everyone is taken away.
void MeasureHeadlessFrame(benchmark::State& state, bool nobodyWalking) {
    Log::SetStderrLevel(LogLevel::Warning);
    ShopSession session;
    Engine& engine = session.engine();
    if (!session.BootToShopHeadless(state)) return;
    AddStaticBoxes(static_cast<int>(state.range(0)));
    for (int i = 0; i < StreetFillFrames; ++i)
        engine.Step(FixedStep);
    if (nobodyWalking) {
        state.counters["people_removed"] = static_cast<double>(ClearThePeople(engine));
        for (int i = 0; i < SettleFrames; ++i)
            engine.Step(FixedStep);
    }
    const std::int64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state)
        engine.Step(FixedStep);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (!nobodyWalking)
        state.counters["mesh_renderers"] = static_cast<double>(render::RenderWorld::Get().renderers().size());
    state.counters["update_list"] = static_cast<double>(engine.UpdateListSize());
}

// The engine's cost must not grow with objects that do nothing per frame.
void BM_ShopFrameHeadless(benchmark::State& state) {
    MeasureHeadlessFrame(state, false);
}
BENCHMARK(BM_ShopFrameHeadless)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame with nobody walking: the engine, the managers, the HUD and the still shop.
void BM_ShopFrameHeadlessNobodyWalking(benchmark::State& state) {
    MeasureHeadlessFrame(state, true);
}
BENCHMARK(BM_ShopFrameHeadlessNobodyWalking)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Baking the lamps onto every large still surface of the shop, as after a lamp change (the whole room at
// once; in play a move re-bakes only what moved).
void BM_BakeShopLamps(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Warning);
    ShopSession session;
    if (!session.BootToShopHeadless(state)) return;
    const render::RenderWorld& world = render::RenderWorld::Get();
    const render::LampSet lamps = render::LampSet::Gather(world);
    int surfaces = 0;
    double texels = 0.0;
    for (auto _ : state) {
        surfaces = 0;
        texels = 0.0;
        for (const render::MeshRenderer* r : world.renderers()) {
            const glm::vec4 sphere = r->WorldSphere();
            if (sphere.w < render::LightBakeCache::MinRadius || !r->material()->lit() ||
                r->material()->transparent() || lamps.Misses(sphere))
                continue;
            const std::shared_ptr<const render::BakedLight> b =
                render::BakeLamps(*r->mesh(), r->transform()->LocalToWorld(), lamps);
            if (!b) continue;
            ++surfaces;
            texels += static_cast<double>(b->texels.size());
            benchmark::DoNotOptimize(b.get());
        }
    }
    state.counters["surfaces"] = surfaces;
    state.counters["texels"] = texels;
    state.counters["lamps"] = lamps.count;
}
BENCHMARK(BM_BakeShopLamps)->Unit(benchmark::kMillisecond);

// --- windowed ---

struct WindowedRun {
    std::unique_ptr<Window> window;
    render::Renderer renderer;
};

// Opens a visible window of the given size (no vsync) with the renderer on it; nullptr with the reason in
// `why` when that is not possible here.
std::unique_ptr<WindowedRun> OpenWindowed(int width, int height, std::string& why) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    auto run = std::make_unique<WindowedRun>();
    run->window = Window::Open(options);
    if (!run->window) {
        why = "no window: " + Window::lastError();
        return nullptr;
    }
    // As played on a software renderer: one sample per pixel.
    if (!run->renderer.Init(run->window->isGles(), 1)) {
        why = "the renderer does not start";
        return nullptr;
    }
    if (run->window->pixelSize() != glm::ivec2(width, height)) {
        why = "the screen is smaller than the window (run Xvfb with -screen 0 1920x1080x24)";
        return nullptr;
    }
    return run;
}

// The render scale a benchmark asks for: a percentage, or 0 for the automatic choice.
void ApplyRenderScale(render::Renderer& renderer, int percent) {
    if (percent <= 0) {
        renderer.SetAutoRenderScale(true);
    } else {
        renderer.SetAutoRenderScale(false);
        renderer.SetRenderScale(static_cast<float>(percent) / 100.0f);
    }
}

// The shop as played: width, height, render scale in percent (0 = automatic).
void BM_ShopWindowed(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Warning);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const double load = LoadAverage();
    ShopSession session;
    Engine& engine = session.engine();
    std::string why;
    std::unique_ptr<WindowedRun> run = OpenWindowed(width, height, why);
    if (!run) {
        state.SkipWithError(why.c_str());
        return;
    }
    Window& window = *run->window;
    render::Renderer& renderer = run->renderer;
    ApplyRenderScale(renderer, static_cast<int>(state.range(2)));
    auto frame = [&](float dt) {
        window.PumpEvents();
        engine.Step(dt);
        renderer.Render(window.pixelSize());
        window.Swap();
    };
    if (!session.BootToShop([&] { frame(FixedStep); })) {
        state.SkipWithError("the shop scene did not become active");
        return;
    }
    // The street fills first (its passers-by are made over the first half minute; a frame that makes one
    // allocates), stepped without drawing; from here on the frames run on the real clock, as in play.
    for (int i = 0; i < StreetFillFrames; ++i)
        engine.Step(FixedStep);
    engine.SetSimulatedTime(false);
    engine.clock().UseReal();
    SteadyClock::time_point last = SteadyClock::now();
    for (int i = 0; i < SettleFrames; ++i) {
        const SteadyClock::time_point now = SteadyClock::now();
        frame(std::min(std::chrono::duration<float>(now - last).count(), MaxRealStep));
        last = now;
    }
    std::vector<double> frameMs;
    frameMs.reserve(4096);
    const std::int64_t allocationsBefore = bench::AllocationCount();
    const int bakesBefore = renderer.lightBakes().bakesMade();
    const double cpuBefore = ProcessCpuSeconds();
    // Frames that allocated at all: the GL driver may compile a pipeline variant in one frame (its own heap
    // work, counted too); the others show whether the frame itself allocates.
    int framesAllocating = 0;
    // The overlay's layer: pixels redrawn (only where a widget changed) and frames that redrew any.
    double layerPixels = 0.0;
    int framesRedrawingLayer = 0;
    last = SteadyClock::now();
    for (auto _ : state) {
        const SteadyClock::time_point now = SteadyClock::now();
        const std::int64_t frameAllocations = bench::AllocationCount();
        frame(std::min(std::chrono::duration<float>(now - last).count(), MaxRealStep));
        if (bench::AllocationCount() != frameAllocations) ++framesAllocating;
        layerPixels += renderer.stats().uiLayerPixels;
        if (renderer.stats().uiLayerPixels > 0) ++framesRedrawingLayer;
        const SteadyClock::time_point done = SteadyClock::now();
        if (frameMs.size() < frameMs.capacity())
            frameMs.push_back(std::chrono::duration<double, std::milli>(done - now).count());
        last = now;
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double allocations = static_cast<double>(bench::AllocationCount() - allocationsBefore);
    const double cpuMs = (ProcessCpuSeconds() - cpuBefore) * 1000.0 / frames;
    const render::RenderStats& s = renderer.stats();
    state.counters["frame_ms_median"] = Percentile(frameMs, 0.5);
    state.counters["frame_ms_p90"] = Percentile(frameMs, 0.9);
    state.counters["fps_median"] = 1000.0 / std::max(Percentile(frameMs, 0.5), 1e-6);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["drawn"] = s.instances;
    state.counters["render_scale"] = renderer.renderScale();
    state.counters["allocs_per_frame"] = allocations / frames;
    state.counters["frames_allocating"] = framesAllocating;
    state.counters["cpu_ms_all_threads"] = cpuMs;
    state.counters["light_bakes"] = renderer.lightBakes().bakesMade() - bakesBefore;
    state.counters["ui_layer_pixels_per_frame"] = layerPixels / frames;
    state.counters["frames_redrawing_ui_layer"] = framesRedrawingLayer;
    state.counters["load1"] = load;
}
BENCHMARK(BM_ShopWindowed)
    ->Args({1280, 720, 100})
    ->Args({1920, 1080, 100})
    ->Args({1920, 1080, 0})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Fragments per pixel in one shop frame at 1280 x 720, from the driver's pipeline statistics (fragment
// shader invocations) and its occlusion counter (samples that passed the depth test). Both queries exist on
// desktop GL only, so this benchmark asks for the desktop context; a full-screen triangle scores 1.0.
void BM_ShopFragmentsPerPixel(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Warning);
    constexpr int Width = 1280, Height = 720;
    setenv("MINIMART_GL", "core", 1);
    ShopSession session;
    Engine& engine = session.engine();
    std::string why;
    std::unique_ptr<WindowedRun> run = OpenWindowed(Width, Height, why);
    unsetenv("MINIMART_GL");
    if (!run) {
        state.SkipWithError(why.c_str());
        return;
    }
    if (run->window->isGles() || !epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) {
        state.SkipWithError("no pipeline statistics on this context");
        return;
    }
    Window& window = *run->window;
    render::Renderer& renderer = run->renderer;
    ApplyRenderScale(renderer, static_cast<int>(state.range(0)));
    auto frame = [&] {
        window.PumpEvents();
        engine.Step(FixedStep);
        renderer.Render(window.pixelSize());
        window.Swap();
    };
    if (!session.BootToShop(frame)) {
        state.SkipWithError("the shop scene did not become active");
        return;
    }
    GLuint queries[2] = {0, 0};
    glGenQueries(2, queries);
    double shaded = 0.0, passed = 0.0;
    for (auto _ : state) {
        window.PumpEvents();
        engine.Step(FixedStep);
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[0]);
        glBeginQuery(GL_SAMPLES_PASSED, queries[1]);
        renderer.Render(window.pixelSize());
        glEndQuery(GL_SAMPLES_PASSED);
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        GLuint64 invocations = 0, samples = 0;
        glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &invocations);
        glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &samples);
        shaded += static_cast<double>(invocations);
        passed += static_cast<double>(samples);
        window.Swap();
    }
    glDeleteQueries(2, queries);
    const double pixels = static_cast<double>(Width) * Height *
                          static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["shaded_per_pixel"] = shaded / pixels;
    state.counters["passed_depth_per_pixel"] = passed / pixels;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
}
BENCHMARK(BM_ShopFragmentsPerPixel)->Arg(100)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
