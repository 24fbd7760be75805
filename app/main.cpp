// minimart: the game. Windowed by default; --headless runs frames at a fixed step without window or sound.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "boot/GameBoot.h"
#include "content/DemoScene.h"
#include "content/ShopScene.h"
#include "host/DataPaths.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "host/Random.h"
#include "host/Version.h"
#include "host/audio/AudioSystem.h"
#include "host/render/DebugOverlay.h"
#include "host/render/Renderer.h"
#include "host/window/FramePacer.h"
#include "host/window/Window.h"

namespace {

constexpr float FixedStep = 1.0f / 60.0f;
constexpr long DefaultHeadlessFrames = 600;
constexpr long DefaultScreenshotFrame = 1;
// A real frame longer than this (a stall, a debugger break) is stepped as this long.
constexpr float MaxRealStep = 0.1f;
constexpr long MaxSamples = 16;

struct Options {
    bool headless = false;
    long frames = -1;
    std::string dataDir;
    long seed = -1;
    std::string screenshot;
    long atFrame = -1;
    bool demoScene = false;
    bool debugDraw = false;
};

void PrintHelp() {
    std::puts(
        "usage: minimart [options]\n"
        "  --headless            run without window, GPU or sound device, at a fixed 1/60 s step\n"
        "  --frames N            run N frames, then exit\n"
        "  --data-dir DIR        keep preferences, log and analytics in DIR\n"
        "  --seed N              seed the random source\n"
        "  --screenshot FILE     write frame N (see --at-frame) as a PNG and exit; the frames before it are\n"
        "                        stepped at a fixed 1/60 s with the simulated clock, so the picture repeats\n"
        "  --at-frame N          the frame the screenshot is taken of (default 1)\n"
        "  --demo-scene          show the renderer's demo scene instead of the game\n"
        "  --debug-draw          draw the colliders' edges and the walkable surface over the scene\n"
        "  --version             print the version\n"
        "  --help                this text");
}

bool ParseLong(const char* text, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || end == text) return false;
    out = v;
    return true;
}

using SteadyClock = std::chrono::steady_clock;

// When the program started, for the wall times it reports.
SteadyClock::time_point& ProgramStart() {
    static SteadyClock::time_point start = SteadyClock::now();
    return start;
}

double WallSecondsSinceStart() {
    return std::chrono::duration<double>(SteadyClock::now() - ProgramStart()).count();
}

// Prints one line when the shop scene first becomes active: the frame and the wall time since the program
// started (the start-up time that matters to a player).
void ReportShopSceneActive(mm::Engine& engine) {
    auto reported = std::make_shared<bool>(false);
    engine.AddFrameListener([&engine, reported] {
        if (*reported || engine.activeScene().name() != mm::content::ShopScene::Name) return;
        *reported = true;
        std::printf("minimart: scene %s active at frame %ld, %.3f s wall time after start\n",
                    mm::content::ShopScene::Name, engine.frameCount(), WallSecondsSinceStart());
        std::fflush(stdout);
    });
}

// What the program shows: the renderer's demo, or the game from its entry scene.
void StartContent(mm::Engine& engine, const Options& opt) {
    if (opt.debugDraw) mm::render::DebugOverlay::Enable();
    mm::content::DemoScene::Register(engine);
    if (opt.demoScene) {
        engine.LoadScene(mm::content::DemoScene::Name);
        return;
    }
    mm::boot::GameBoot::Register(engine);
    ReportShopSceneActive(engine);
    mm::boot::GameBoot::Boot(engine);
}

long RunHeadless(mm::Engine& engine, const Options& opt) {
    engine.SetSimulatedTime(true);
    engine.clock().UseSimulated();
    StartContent(engine, opt);
    const long frames = opt.frames >= 0 ? opt.frames : DefaultHeadlessFrames;
    long framesRun = 0;
    while (framesRun < frames && !engine.QuitRequested()) {
        engine.Step(FixedStep);
        ++framesRun;
    }
    return framesRun;
}

// Multisampling: 4x, except in interactive runs on a software renderer, where it would cost three times the
// frame; screenshots always get it. MINIMART_MSAA=N overrides.
int Samples(const mm::Window& window, bool screenshot) {
    if (const char* env = std::getenv("MINIMART_MSAA"); env && *env) {
        long n = 0;
        if (ParseLong(env, n) && n >= 1 && n <= MaxSamples) return static_cast<int>(n);
    }
    return screenshot || !window.isSoftwareRenderer() ? mm::render::Renderer::DefaultSamples : 1;
}

// Runs the engine in the window until it is closed, --frames are done or the screenshot is written.
// Answers the frames run; `ok` turns false when the screenshot could not be written.
long RunWindowed(mm::Engine& engine, mm::Window& window, const Options& opt, bool& ok) {
    const bool screenshot = !opt.screenshot.empty();
    const long shotFrame = opt.atFrame > 0 ? opt.atFrame : DefaultScreenshotFrame;
    engine.SetSimulatedTime(screenshot);
    if (screenshot)
        engine.clock().UseSimulated();
    else
        engine.clock().UseReal();

    mm::render::Renderer renderer;
    if (!renderer.Init(window.isGles(), Samples(window, screenshot))) {
        ok = false;
        return 0;
    }
    StartContent(engine, opt);
    mm::FramePacer pacer;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    long framesRun = 0;
    while (!engine.QuitRequested()) {
        if (opt.frames >= 0 && framesRun >= opt.frames) break;
        window.PumpEvents();
        if (window.quitRequested()) break;
        if (window.TakeWentToBackground()) mm::PrefStore::Main().Flush();
        const Clock::time_point now = Clock::now();
        const float real = std::min(std::chrono::duration<float>(now - last).count(), MaxRealStep);
        last = now;
        engine.Step(screenshot ? FixedStep : real);
        ++framesRun;
        renderer.Render(window.pixelSize());
        if (screenshot && framesRun == shotFrame) {
            ok = renderer.SaveScreenshot(opt.screenshot);
            std::printf("minimart: %s frame %ld to %s\n", ok ? "wrote" : "could not write", framesRun,
                        opt.screenshot.c_str());
            break;
        }
        window.Swap();
        if (!screenshot) pacer.Wait(engine.targetFrameRate(), window.vsync(), window.refreshRate());
    }
    const mm::render::RenderStats& s = renderer.stats();
    std::printf(
        "minimart: last frame %d draw calls, %d objects drawn, %d culled, %d ui quads; %ld texts rasterised "
        "in %ld frames\n",
        s.drawCalls, s.instances, s.culled, s.uiQuads, renderer.texts().rasterizations(), framesRun);
    return framesRun;
}

}  // namespace

int main(int argc, char** argv) {
    ProgramStart();
    Options opt;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "minimart: %s needs a value\n", flag);
                std::exit(2);
            }
            return args[++i].c_str();
        };
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else if (a == "--version") {
            std::puts(mm::BuildVersion());
            return 0;
        } else if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--frames") {
            if (!ParseLong(value("--frames"), opt.frames) || opt.frames < 0) {
                std::fprintf(stderr, "minimart: --frames needs a whole number\n");
                return 2;
            }
        } else if (a == "--data-dir") {
            opt.dataDir = value("--data-dir");
        } else if (a == "--seed") {
            if (!ParseLong(value("--seed"), opt.seed)) {
                std::fprintf(stderr, "minimart: --seed needs a whole number\n");
                return 2;
            }
        } else if (a == "--screenshot") {
            opt.screenshot = value("--screenshot");
        } else if (a == "--at-frame") {
            if (!ParseLong(value("--at-frame"), opt.atFrame) || opt.atFrame < 1) {
                std::fprintf(stderr, "minimart: --at-frame needs a whole number of at least 1\n");
                return 2;
            }
        } else if (a == "--demo-scene") {
            opt.demoScene = true;
        } else if (a == "--debug-draw") {
            opt.debugDraw = true;
        } else {
            std::fprintf(stderr, "minimart: unknown option %s (try --help)\n", a.c_str());
            return 2;
        }
    }

    if (!opt.dataDir.empty()) mm::DataPaths::SetDataFolder(opt.dataDir);
    mm::DataPaths::EnsureDataFolder();
    mm::Log::OpenFile(mm::DataPaths::DataFolder());
    mm::PrefStore::Main().Open(mm::DataPaths::DataFolder() + "/prefs.sqlite");
    if (opt.seed >= 0) mm::Random::Seed(static_cast<std::uint64_t>(opt.seed));

    const auto started = std::chrono::steady_clock::now();
    long framesRun = 0;
    bool windowed = false;
    bool ok = true;
    {
        mm::Engine engine;
        std::unique_ptr<mm::Window> window;
        if (!opt.headless) {
            window = mm::Window::Open(mm::WindowOptions{});
            if (!window)
                std::printf("minimart: cannot open a window: %s; running headless instead.\n",
                            mm::Window::lastError().c_str());
        }
        if (window) {
            windowed = true;
            mm::AudioSystem::Get().OpenDevice();
            framesRun = RunWindowed(engine, *window, opt, ok);
        } else {
            framesRun = RunHeadless(engine, opt);
            if (!opt.screenshot.empty()) {
                std::fprintf(stderr, "minimart: a screenshot needs the window; %s was not written\n",
                             opt.screenshot.c_str());
                ok = false;
            }
        }
    }
    mm::PrefStore::Main().Close();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (windowed)
        std::printf("minimart: ran %ld frames windowed in %.3f s wall time\n", framesRun, wall);
    else
        std::printf("minimart: ran %ld frames headless in %.3f s wall time\n", framesRun, wall);
    return ok ? 0 : 1;
}
