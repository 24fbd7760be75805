// The preference store's costs: the clock's per-frame save (two writes of existing keys) and the flush of a
// large batch of changed keys to a file in a temp folder.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with its content.
class TempDir {
public:
    // mkdtemp replaces the X's in the string itself, so pattern holds the real folder name
    // afterwards. The path is kept only if the folder was created.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "prefstore-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // The error_code overload reports failure without throwing, which a destructor must not do.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string File() const { return (path_ / "prefs.sqlite").string(); }

private:
    fs::path path_;
};

void BM_PrefStoreFrameSave(benchmark::State& state) {
    // Declared before the store, so the store is destroyed first and the folder is removed after
    // it.
    const TempDir dir;
    mm::PrefStore store;
    store.Open(dir.File());
    store.SetFloat("GAME_TIME_NOW", 0.0f);
    store.SetInt("GAME_DAY_INDEX", 0);
    // Both keys exist and are flushed before timing starts; the loop then measures only the two
    // setters, with no flush.
    store.Flush();
    float time = 0.0f;
    int frame = 0;
    for (auto _ : state) {
        time += 0.016f;
        ++frame;
        store.SetFloat("GAME_TIME_NOW", time);
        store.SetInt("GAME_DAY_INDEX", frame);
    }
    benchmark::DoNotOptimize(store.PendingChanges());
}
BENCHMARK(BM_PrefStoreFrameSave);

void BM_PrefStoreFlush(benchmark::State& state) {
    const int keyCount = static_cast<int>(state.range(0));
    const TempDir dir;
    mm::PrefStore store;
    store.Open(dir.File());
    std::vector<std::string> keys;
    for (int i = 0; i < keyCount; ++i)
        keys.push_back("SAVE_KEY_" + std::to_string(i));
    int round = 0;
    // Gives each key a new value every round, so that no flush finds unchanged data. Key 3 gets
    // 1003 in round 1 and 2003 in round 2. Types alternate: 1000 keys make 334 integers, 333
    // floats and 333 strings.
    const auto changeAll = [&] {
        ++round;
        for (int i = 0; i < keyCount; ++i) {
            switch (i % 3) {
                case 0:
                    store.SetInt(keys[i], round * 1000 + i);
                    break;
                case 1:
                    store.SetFloat(keys[i], static_cast<float>(round) + 0.25f * static_cast<float>(i));
                    break;
                default:
                    store.SetString(keys[i], "{\"round\":" + std::to_string(round) +
                                                 ",\"id\":" + std::to_string(i) + ",\"items\":[1,2,3,4,5]}");
                    break;
            }
        }
    };
    // An untimed first round creates the keys, so the timed flushes write to existing ones.
    changeAll();
    store.Flush();
    for (auto _ : state) {
        state.PauseTiming();
        changeAll();
        state.ResumeTiming();
        if (!store.Flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    // Reports throughput in keys, not flushes: 50 iterations of 1000 keys count as 50,000 items.
    state.SetItemsProcessed(state.iterations() * keyCount);
}
// Real time is used because a flush may wait for the disk, which CPU time would not show.
BENCHMARK(BM_PrefStoreFlush)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
