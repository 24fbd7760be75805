// What the script runner adds to a run: 18,000 `wait frames 1` lines (five minutes of play) against the same
// 18,000 frames stepped directly, on the headless game in the shop scene. The goal is under 5 % more.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "boot/GameBoot.h"
#include "boot/script/ScriptParser.h"
#include "boot/script/ScriptRunner.h"
#include "content/ShopScene.h"
#include "host/Engine.h"
#include "host/PrefStore.h"
#include "progression/TutorialManager.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;
constexpr int Frames = 18000;

// The game booted once per process and stepped into the shop scene.
class ShopGame : public mm::script::ScriptHost {
public:
    ShopGame() {
        mm::PrefStore::Get().Open("");
        engine.SetSimulatedTime(true);
        engine.clock().UseSimulated();
        mm::TutorialManager::SaveCompletedUnlessStarted();
        mm::boot::GameBoot::Register(engine);
        mm::boot::GameBoot::Boot(engine);
        for (int i = 0; i < 600 && engine.activeScene().name() != mm::content::ShopScene::Name; ++i)
            engine.Step(FrameTime);
    }
    static ShopGame& Get() {
        static ShopGame game;
        return game;
    }
    bool StepFrame() override {
        engine.Step(FrameTime);
        return true;
    }
    bool Screenshot(const std::string&, std::string& error) override {
        error = "headless";
        return false;
    }
    bool windowed() const override { return false; }

    mm::Engine engine;
};

void BM_ShopFrames18kPlain(benchmark::State& state) {
    ShopGame& game = ShopGame::Get();
    for (auto _ : state)
        for (int i = 0; i < Frames; ++i)
            game.StepFrame();
}
BENCHMARK(BM_ShopFrames18kPlain)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ShopFrames18kScriptedWaitFrames1(benchmark::State& state) {
    ShopGame& game = ShopGame::Get();
    std::string text;
    for (int i = 0; i < Frames; ++i)
        text += "wait frames 1\n";
    const mm::script::Script script = mm::script::ScriptParser::Parse(text);
    // The runner writes its line per command as in a real run; the lines go nowhere.
    std::FILE* out = std::fopen("/dev/null", "w");
    {
        mm::script::ScriptRunner runner(game.engine, game, out);
        for (auto _ : state)
            benchmark::DoNotOptimize(runner.Run(script));
    }
    std::fclose(out);
}
BENCHMARK(BM_ShopFrames18kScriptedWaitFrames1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Both in turns, so that the load of the machine and the game's own drift (the clock, the day) fall on both
// alike; the counters give the total of each and the script's share on top.
void BM_ScriptOverheadInTurns(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    ShopGame& game = ShopGame::Get();
    std::string text;
    for (int i = 0; i < Frames; ++i)
        text += "wait frames 1\n";
    const mm::script::Script script = mm::script::ScriptParser::Parse(text);
    std::FILE* out = std::fopen("/dev/null", "w");
    double plain = 0.0, scripted = 0.0;
    {
        mm::script::ScriptRunner runner(game.engine, game, out);
        for (auto _ : state) {
            const Clock::time_point a = Clock::now();
            for (int i = 0; i < Frames; ++i)
                game.StepFrame();
            const Clock::time_point b = Clock::now();
            benchmark::DoNotOptimize(runner.Run(script));
            const Clock::time_point c = Clock::now();
            plain += std::chrono::duration<double, std::milli>(b - a).count();
            scripted += std::chrono::duration<double, std::milli>(c - b).count();
        }
    }
    std::fclose(out);
    state.counters["plain_ms"] = plain / static_cast<double>(state.iterations());
    state.counters["scripted_ms"] = scripted / static_cast<double>(state.iterations());
    state.counters["overhead_pct"] = plain > 0.0 ? (scripted / plain - 1.0) * 100.0 : 0.0;
}
BENCHMARK(BM_ScriptOverheadInTurns)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace
