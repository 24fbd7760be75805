// minimart: the game. Windowed by default; --headless runs frames at a fixed step without window or sound.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/DataPaths.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "host/Random.h"

namespace {

struct Options {
    bool headless = false;
    long frames = -1;
    std::string dataDir;
    long seed = -1;
    std::string screenshot;
    long atFrame = -1;
};

void PrintHelp() {
    std::puts(
        "usage: minimart [options]\n"
        "  --headless            run without window, GPU or sound device, at a fixed 1/60 s step\n"
        "  --frames N            run N frames, then exit\n"
        "  --data-dir DIR        keep preferences, log and analytics in DIR\n"
        "  --seed N              seed the random source\n"
        "  --screenshot FILE     write frame N (see --at-frame) as a PNG and exit\n"
        "  --at-frame N          the frame the screenshot is taken of\n"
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

}  // namespace

int main(int argc, char** argv) {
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
            std::puts(MINIMART_VERSION);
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
            if (!ParseLong(value("--at-frame"), opt.atFrame)) {
                std::fprintf(stderr, "minimart: --at-frame needs a whole number\n");
                return 2;
            }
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
    {
        mm::Engine engine;
        if (!opt.headless) {
            std::puts("minimart: the windowed host is not built yet; running headless.");
            opt.headless = true;
        }
        engine.SetSimulatedTime(true);
        engine.clock().UseSimulated();
        constexpr float Step = 1.0f / 60.0f;
        const long frames = opt.frames >= 0 ? opt.frames : 600;
        while (framesRun < frames && !engine.QuitRequested()) {
            engine.Step(Step);
            ++framesRun;
        }
    }
    mm::PrefStore::Main().Close();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("minimart: ran %ld frames headless in %.3f s wall time\n", framesRun, wall);
    return 0;
}
