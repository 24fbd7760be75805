// minimart: the game. Windowed by default; --headless runs frames at a fixed step without window or sound;
// --script FILE plays a script through the game's own controls (docs/scripts.md).

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "WindowPlacement.h"
#include "boot/GameBoot.h"
#include "boot/script/ScriptParser.h"
#include "boot/script/ScriptRunner.h"
#include "content/DemoScene.h"
#include "content/ShopScene.h"
#include "host/DataPaths.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "host/Random.h"
#include "host/ShutdownSignals.h"
#include "host/StartupStatus.h"
#include "host/Version.h"
#include "host/audio/AudioSystem.h"
#include "host/render/DebugOverlay.h"
#include "host/render/Renderer.h"
#include "host/window/FramePacer.h"
#include "host/window/Window.h"

namespace {

namespace fs = std::filesystem;

constexpr float FixedStep = 1.0f / 60.0f;
constexpr long long DefaultHeadlessFrames = 600;
constexpr long long DefaultScreenshotFrame = 1;
// A real frame longer than this (a stall, a debugger break) is stepped as this long.
constexpr float MaxRealStep = 0.1f;
constexpr long MaxSamples = 16;
// Exit codes: a run that went wrong, and a command line that was refused before anything ran.
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

struct Options {
    bool headless = false;
    std::optional<long long> frames;
    std::optional<std::string> dataDir;
    std::optional<std::uint64_t> seed;
    std::string screenshot;
    std::optional<long long> atFrame;
    std::string script;
    std::optional<glm::ivec2> window;
    bool fullscreen = false;
    bool demoScene = false;
    bool debugDraw = false;
};

void PrintHelp() {
    std::puts(
        "usage: minimart [options]\n"
        "  --headless            run without window, GPU or sound device, at a fixed 1/60 s step with the\n"
        "                        simulated clock (600 frames, 10 s of game time, unless --frames says)\n"
        "  --frames N            run N frames, then exit (0 to 9223372036854775807; windowed: until closed)\n"
        "  --script FILE         play the script FILE through the game's controls (docs/scripts.md); exit\n"
        "                        code 0 when every check held, 1 when one failed, 2 when it does not parse;\n"
        "                        a headless run ends with the script, a windowed one goes on after it\n"
        "  --data-dir DIR        keep preferences, log and analytics in DIR (made when missing; default\n"
        "                        $XDG_DATA_HOME/minimart, else ~/.local/share/minimart)\n"
        "  --seed N              seed the random source (0 to 18446744073709551615); without it a fresh "
        "seed\n"
        "                        is drawn and printed, so the run can be replayed\n"
        "  --screenshot FILE     write frame N (see --at-frame) as a PNG and exit; needs the window; the "
        "frames\n"
        "                        before it are stepped at a fixed 1/60 s with the simulated clock, so the\n"
        "                        picture repeats\n"
        "  --at-frame N          the frame the screenshot is taken of (default 1)\n"
        "  --window WxH          the window's size in points, e.g. 720x1280 (default 1280x720, or the size\n"
        "                        and place the window had when last closed; both kept in the data folder)\n"
        "  --fullscreen          fill the screen\n"
        "  --demo-scene          show the renderer's demo scene instead of the game\n"
        "  --debug-draw          draw the colliders' edges and the walkable surface over the scene\n"
        "  --version             print the version\n"
        "  --help                this text\n"
        "\n"
        "environment:\n"
        "  XDG_DATA_HOME, HOME   where the default data folder lies\n"
        "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
        "                        the language of a first start (zh_CN: 简体中文, zh_TW / zh_HK: 繁體中文, "
        "else\n"
        "                        English); the language chosen in the game is kept after that\n"
        "  MINIMART_ASSETS       the assets folder (default: the one of the build)\n"
        "  MINIMART_FONT         a font file to draw text with instead of Noto Sans CJK\n"
        "  MINIMART_GL=core      ask for desktop OpenGL 3.3 at once instead of OpenGL ES 3.0\n"
        "  MINIMART_MSAA=N       multisampling, 1 to 16 (default 4; 1 in play on a software renderer)\n"
        "  MINIMART_RENDER_SCALE=S  the 3D scene at S x the window size, 0.5 to 1 (default: by frame time)\n"
        "  MINIMART_LIGHT_BAKING=0  the lamps lit live on every surface, none baked (to compare pictures)\n"
        "  MINIMART_QUIET=1      only warnings and errors on stderr (the log file keeps everything)\n"
        "  SDL_VIDEODRIVER       SDL's video driver; offscreen or dummy count as no display unless named "
        "here");
}

// A whole decimal number from 0 up to what the type holds; a sign, blanks or an overflow refuse it.
template <class T>
bool ParseCount(const char* text, T& out) {
    if (!text || !(*text >= '0' && *text <= '9')) return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno == ERANGE || !end || *end != '\0') return false;
    if (v > static_cast<unsigned long long>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(v);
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

// --- the data folder ---

// Makes the folder when missing and checks that files can be written in it; false with the reason.
bool UsableDataFolder(const std::string& folder, std::string& why) {
    if (folder.empty()) {
        why = "an empty folder name";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        why = fs::exists(folder, ec) ? "it is not a folder"
                                     : "it cannot be made" + (ec ? ": " + ec.message() : "");
        return false;
    }
    const fs::path probe = fs::path(folder) / ".minimart-write-check";
    {
        std::ofstream out(probe, std::ios::trunc);
        out << "ok";
        if (!out.flush()) {
            why = "files cannot be written in it";
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

// --- the frame of a run ---

// Runs the frames of a headless or windowed run; a script steps the same frames through it.
class Run : public mm::script::ScriptHost {
public:
    Run(mm::Engine& engine, const Options& opt, mm::Window* window, mm::render::Renderer* renderer)
        : engine_(engine), opt_(opt), window_(window), renderer_(renderer) {
        last_ = SteadyClock::now();
    }

    bool StepFrame() override {
        if (engine_.QuitRequested()) return false;
        // A failed start-up (the catalogue or a table cannot be read) ends a headless run at once.
        if (!window_ && mm::StartupStatus::Failed()) return false;
        if (opt_.frames && framesRun_ >= *opt_.frames) return false;
        if (!window_) {
            engine_.Step(FixedStep);
            ++framesRun_;
            return true;
        }
        window_->PumpEvents();
        if (window_->quitRequested()) return false;
        if (window_->TakeWentToBackground()) mm::PrefStore::Get().Flush();
        const SteadyClock::time_point now = SteadyClock::now();
        const float real = std::min(std::chrono::duration<float>(now - last_).count(), MaxRealStep);
        last_ = now;
        engine_.Step(simulated() ? FixedStep : real);
        ++framesRun_;
        renderer_->Render(window_->pixelSize());
        if (shotFrame() && framesRun_ == *shotFrame()) return true;  // the caller saves before the swap
        window_->Swap();
        if (!simulated()) pacer_.Wait(engine_.targetFrameRate(), window_->vsync(), window_->refreshRate());
        return true;
    }

    bool Screenshot(const std::string& file, std::string& error) override {
        if (!renderer_ || !window_) {
            error = "a headless run draws nothing";
            return false;
        }
        // The last frame was swapped away: draw it again without stepping.
        renderer_->Render(window_->pixelSize());
        if (!renderer_->SaveScreenshot(file)) {
            error = "could not write " + file;
            return false;
        }
        return true;
    }

    bool windowed() const override { return window_ != nullptr; }

    // Without a script: runs until the frames are done, the window closes or the screenshot is written.
    // False when the screenshot could not be written.
    bool Play() {
        const long long headlessFrames = opt_.frames.value_or(DefaultHeadlessFrames);
        while (!window_ ? framesRun_ < headlessFrames : true) {
            if (!StepFrame()) break;
            if (shotFrame() && framesRun_ == *shotFrame()) return SaveShot();
        }
        return true;
    }

    bool SaveShot() {
        const bool ok = renderer_->SaveScreenshot(opt_.screenshot);
        std::printf("minimart: %s frame %lld to %s\n", ok ? "wrote" : "could not write", framesRun_,
                    opt_.screenshot.c_str());
        return ok;
    }

    long long framesRun() const { return framesRun_; }
    // Screenshots are of simulated frames, so that the picture repeats.
    bool simulated() const { return !window_ || !opt_.screenshot.empty(); }

private:
    std::optional<long long> shotFrame() const {
        if (opt_.screenshot.empty() || !window_) return std::nullopt;
        return opt_.atFrame.value_or(DefaultScreenshotFrame);
    }

    mm::Engine& engine_;
    const Options& opt_;
    mm::Window* window_;
    mm::render::Renderer* renderer_;
    mm::FramePacer pacer_;
    SteadyClock::time_point last_;
    long long framesRun_ = 0;
};

// The 3D scene's render scale: chosen from the measured frame time in play (full scale while 60 fps holds),
// full for screenshots and scripts so that they repeat. MINIMART_RENDER_SCALE=0.5 .. 1 fixes it.
void ApplyRenderScale(mm::render::Renderer& renderer, bool repeatable) {
    if (const char* env = std::getenv("MINIMART_RENDER_SCALE"); env && *env) {
        char* end = nullptr;
        const float scale = std::strtof(env, &end);
        if (end != env && *end == '\0' && scale > 0.0f) {
            renderer.SetRenderScale(scale);
            return;
        }
    }
    renderer.SetAutoRenderScale(!repeatable);
}

// Multisampling: 4x, except in interactive runs on a software renderer, where it would cost three times the
// frame; screenshots always get it. MINIMART_MSAA=N overrides.
int Samples(const mm::Window& window, bool screenshot) {
    if (const char* env = std::getenv("MINIMART_MSAA"); env && *env) {
        int n = 0;
        if (ParseCount(env, n) && n >= 1 && n <= MaxSamples) return n;
    }
    return screenshot || !window.isSoftwareRenderer() ? mm::render::Renderer::DefaultSamples : 1;
}

// Plays the script, or the plain run; answers the exit code.
int Play(Run& run, const std::optional<mm::script::Script>& script, const Options& opt, mm::Engine& engine) {
    if (!script) return run.Play() ? 0 : ExitFailed;
    mm::script::ScriptRunner runner(engine, run);
    const int result = runner.Run(*script, opt.script);
    // A windowed run goes on after its script until the window is closed (or the script said quit).
    if (run.windowed() && result == mm::script::ScriptRunner::Passed && !runner.quitByScript() &&
        !engine.QuitRequested()) {
        while (run.StepFrame()) {
        }
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    ProgramStart();
    mm::ShutdownSignals::Install();  // SIGTERM, SIGINT, SIGHUP: the frame loop ends, the store is flushed
    Options opt;
    std::vector<std::string> args(argv + 1, argv + argc);
    auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "minimart: %s (try --help)\n", why.c_str());
        return ExitUsage;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "minimart: %s needs a value (try --help)\n", flag);
                std::exit(ExitUsage);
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
            long long n = 0;
            const char* text = value("--frames");
            if (!ParseCount(text, n))
                return refuse(
                    std::string("--frames needs a whole number from 0 to 9223372036854775807, not '") + text +
                    "'");
            opt.frames = n;
        } else if (a == "--data-dir") {
            opt.dataDir = value("--data-dir");
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            const char* text = value("--seed");
            if (!ParseCount(text, n))
                return refuse(
                    std::string("--seed needs a whole number from 0 to 18446744073709551615, not '") + text +
                    "'");
            opt.seed = n;
        } else if (a == "--screenshot") {
            opt.screenshot = value("--screenshot");
            if (opt.screenshot.empty()) return refuse("--screenshot needs a file name");
        } else if (a == "--at-frame") {
            long long n = 0;
            const char* text = value("--at-frame");
            if (!ParseCount(text, n) || n < 1)
                return refuse(std::string("--at-frame needs a whole number of at least 1, not '") + text +
                              "'");
            opt.atFrame = n;
        } else if (a == "--script") {
            opt.script = value("--script");
            if (opt.script.empty()) return refuse("--script needs a file name");
        } else if (a == "--window") {
            const char* text = value("--window");
            opt.window = ParseWindowSize(text);
            if (!opt.window)
                return refuse(std::string("--window needs WIDTHxHEIGHT, each side from 320 to 8192, not '") +
                              text + "'");
        } else if (a == "--fullscreen") {
            opt.fullscreen = true;
        } else if (a == "--demo-scene") {
            opt.demoScene = true;
        } else if (a == "--debug-draw") {
            opt.debugDraw = true;
        } else {
            return refuse("unknown option " + a);
        }
    }

    // --- combinations refused before anything runs ---
    if (!opt.screenshot.empty() && opt.headless)
        return refuse(
            "--screenshot needs the window; drop --headless (xvfb-run gives a window without a screen)");
    if ((opt.window || opt.fullscreen) && opt.headless)
        return refuse(std::string(opt.window ? "--window" : "--fullscreen") +
                      " needs the window; drop --headless");
    if (opt.atFrame && opt.screenshot.empty()) return refuse("--at-frame goes with --screenshot");
    if (!opt.screenshot.empty() && opt.frames && opt.atFrame.value_or(DefaultScreenshotFrame) > *opt.frames)
        return refuse("--at-frame " + std::to_string(opt.atFrame.value_or(DefaultScreenshotFrame)) +
                      " lies beyond --frames " + std::to_string(*opt.frames));
    if (!opt.script.empty() && !opt.screenshot.empty())
        return refuse("--script and --screenshot do not go together; use the script's screenshot command");
    if (!opt.script.empty() && opt.demoScene) return refuse("--script plays the game, not the demo scene");

    // The script is read whole before the game starts, so a faulty line costs no run.
    std::optional<mm::script::Script> script;
    if (!opt.script.empty()) {
        std::ifstream in(opt.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "minimart: cannot read the script %s\n", opt.script.c_str());
            return ExitUsage;
        }
        std::ostringstream text;
        text << in.rdbuf();
        script = mm::script::ScriptParser::Parse(text.str());
        if (!script->ok()) return mm::script::ScriptRunner::ReportParseErrors(*script, opt.script, stderr);
    }

    // --- the data folder: the saved game lives there, so a folder that cannot hold it stops the run ---
    if (opt.dataDir) mm::DataPaths::SetDataFolder(*opt.dataDir);
    const std::string dataFolder = opt.dataDir ? *opt.dataDir : mm::DataPaths::DataFolder();
    if (std::string why; !UsableDataFolder(dataFolder, why)) {
        std::fprintf(stderr, "minimart: cannot keep the game in the data folder '%s': %s\n",
                     dataFolder.c_str(), why.c_str());
        return ExitFailed;
    }
    mm::Log::OpenFile(dataFolder);
    if (!mm::PrefStore::Get().Open(dataFolder + "/prefs.sqlite")) {
        std::fprintf(
            stderr,
            "minimart: cannot open the saved game %s/prefs.sqlite; stopping so that nothing is lost\n",
            dataFolder.c_str());
        return ExitFailed;
    }

    const std::uint64_t seed =
        opt.seed ? *opt.seed : (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    mm::Random::Seed(seed);
    if (!opt.seed)
        std::printf("minimart: seed %llu (replay with --seed %llu)\n", static_cast<unsigned long long>(seed),
                    static_cast<unsigned long long>(seed));

    const auto started = std::chrono::steady_clock::now();
    long long framesRun = 0;
    bool windowed = false;
    int exitCode = 0;
    {
        mm::Engine engine;
        std::unique_ptr<mm::Window> window;
        // A plain windowed run opens where and as large as the window was last; a screenshot gets the size
        // asked.
        const bool rememberPlace = opt.screenshot.empty();
        const std::optional<WindowPlacement> place =
            rememberPlace ? WindowPlacement::Load(dataFolder) : std::nullopt;
        if (!opt.headless) {
            mm::WindowOptions options;
            const glm::ivec2 size = opt.window ? *opt.window
                                    : place    ? place->size
                                               : glm::ivec2(options.width, options.height);
            options.width = size.x;
            options.height = size.y;
            if (place) options.position = place->position;
            options.fullscreen = opt.fullscreen;
            window = mm::Window::Open(options);
            if (!window) {
                if (!opt.screenshot.empty()) {
                    std::fprintf(stderr, "minimart: cannot open a window (%s); %s was not written\n",
                                 mm::Window::lastError().c_str(), opt.screenshot.c_str());
                    mm::PrefStore::Get().Close();
                    return ExitFailed;
                }
                std::printf("minimart: cannot open a window: %s; running headless instead.\n",
                            mm::Window::lastError().c_str());
            }
        }
        std::unique_ptr<mm::render::Renderer> renderer;
        if (window) {
            windowed = true;
            mm::AudioSystem::Get().OpenDevice();
            renderer = std::make_unique<mm::render::Renderer>();
            if (!renderer->Init(window->isGles(), Samples(*window, !opt.screenshot.empty()))) {
                mm::PrefStore::Get().Close();
                return ExitFailed;
            }
            ApplyRenderScale(*renderer, !opt.screenshot.empty() || !opt.script.empty());
            if (const char* env = std::getenv("MINIMART_LIGHT_BAKING"); env && std::string(env) == "0")
                renderer->SetLightBaking(false);
        }
        Run run(engine, opt, window.get(), renderer.get());
        engine.SetSimulatedTime(run.simulated());
        if (run.simulated())
            engine.clock().UseSimulated();
        else
            engine.clock().UseReal();
        if (script) mm::script::ScriptRunner::PrepareFreshSave(*script);
        StartContent(engine, opt);
        exitCode = Play(run, script, opt, engine);
        framesRun = run.framesRun();
        if (window && rememberPlace && !window->fullscreen())
            WindowPlacement{window->position(), window->windowSize()}.Save(dataFolder);
        if (renderer) {
            const mm::render::RenderStats& s = renderer->stats();
            std::printf(
                "minimart: last frame %d draw calls, %d objects drawn, %d culled, %d ui quads, render scale "
                "%.2f; %ld texts rasterised in %lld frames; %d lamp bakes\n",
                s.drawCalls, s.instances, s.culled, s.uiQuads, static_cast<double>(s.renderScale),
                renderer->texts().rasterizations(), framesRun, renderer->lightBakes().bakesMade());
        }
    }
    mm::PrefStore::Get().Close();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("minimart: ran %lld frames %s in %.3f s wall time\n", framesRun,
                windowed ? "windowed" : "headless", wall);

    // A failed start-up (the catalogue or a table cannot be read) ends the run with 1 and the reason.
    if (mm::StartupStatus::Failed()) {
        std::fprintf(stderr, "minimart: start-up failed: %s\n", mm::StartupStatus::Reason().c_str());
        return ExitFailed;
    }
    return exitCode;
}
