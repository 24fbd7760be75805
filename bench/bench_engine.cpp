// Frame costs of the engine core: empty updates and routines waiting a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "host/Engine.h"
#include "host/GameObject.h"

namespace {

class Empty : public mm::Component {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

class Waiter : public mm::Component {};

mm::Routine WaitForever() {
    for (;;)
        co_await mm::WaitFrame{};
}

// One frame with 10,000 components whose Update does nothing.
void BM_Frame10kEmptyUpdates(benchmark::State& state) {
    mm::Engine engine;
    engine.SetSimulatedTime(true);
    for (int i = 0; i < 10000; ++i)
        mm::GameObject::Create("o")->AddComponent<Empty>();
    engine.Step(1.0f / 60.0f);
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_Frame10kEmptyUpdates)->Unit(benchmark::kMillisecond);

// One frame with 10,000 routines that each wait a frame.
void BM_Frame10kRoutinesWaitingAFrame(benchmark::State& state) {
    mm::Engine engine;
    engine.SetSimulatedTime(true);
    auto* host = mm::GameObject::Create("host")->AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i)
        host->StartRoutine(WaitForever());
    engine.Step(1.0f / 60.0f);
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_Frame10kRoutinesWaitingAFrame)->Unit(benchmark::kMillisecond);

}  // namespace
