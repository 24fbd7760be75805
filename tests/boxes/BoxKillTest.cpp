// The program killed (SIGKILL) at random moments while the saved boxes are being rebuilt, and started
// again on the same data folder each time: every box and every goods count is still saved after every
// kill, and a last full run builds them all.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/CaseData.h"
#include "host/PrefStore.h"

namespace mm {
namespace {

namespace fs = std::filesystem;

// Enough boxes that their rebuild (0.3 s of game time each) lasts several of the store's one-second flushes
// of wall time even in a fast headless run.
constexpr int Boxes = 90;
constexpr int Kills = 20;
constexpr const char* StoreFile = "prefs.sqlite";

CaseData Record(int i) {
    // Fruit in crates, the rest in cartons, each box with its own count.
    const bool fruit = i % 3 == 0;
    return {fruit ? 1 : 2, fruit ? 0 : 7, 1 + i % 12, fruit ? 3.0f : 4.0f};
}

// Runs the program headless on dir; kills it after `killAfter` (or lets it end when negative). Answers the
// exit status (-SIGKILL when killed).
int RunGame(const fs::path& dir, long frames, std::chrono::milliseconds killAfter) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("MINIMART_QUIET", "1", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const std::string framesText = std::to_string(frames);
        execl(MINIMART_APP_PATH, MINIMART_APP_PATH, "--headless", "--frames", framesText.c_str(), "--seed", "7",
              "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (killAfter.count() >= 0) {
        std::this_thread::sleep_for(killAfter);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The saved box list as the store file holds it.
std::vector<CaseData> Saved(const fs::path& dir) {
    PrefStore store;
    std::vector<CaseData> out;
    // A store left by a killed program may be busy for a moment while SQLite recovers it.
    bool opened = false;
    for (int attempt = 0; attempt < 40 && !opened; ++attempt) {
        opened = store.Open((dir / StoreFile).string());
        if (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(opened) << "the store could not be opened";
    if (!opened) return out;
    const int count = store.GetInt("CaseData_Count", 0);
    for (int i = 0; i < count; ++i)
        if (auto data = CaseData::FromJson(store.GetString("CaseData_" + std::to_string(i)))) out.push_back(*data);
    store.Close();
    return out;
}

TEST(BoxKillTest, TwentyKillsDuringTheRebuildLoseNoBoxAndNoGoods) {
    const fs::path dir = fs::temp_directory_path() / ("minimart-boxkill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        PrefStore store;
        ASSERT_TRUE(store.Open((dir / StoreFile).string()));
        store.SetInt("CaseData_Count", Boxes);
        for (int i = 0; i < Boxes; ++i)
            store.SetString("CaseData_" + std::to_string(i), Record(i).ToJson());
        ASSERT_TRUE(store.Flush());
        store.Close();
    }
    // How long a start with its whole rebuild takes here, to spread the kills over it.
    const auto start = std::chrono::steady_clock::now();
    const long fullRun = 60L * 32;  // loading, then 90 boxes at 0.3 s, then a flush
    ASSERT_EQ(RunGame(dir, fullRun, std::chrono::milliseconds(-1)), 0);
    const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(Saved(dir).size(), static_cast<std::size_t>(Boxes));

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, span.count());
    for (int kill = 0; kill < Kills; ++kill) {
        const long at = moment(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(at) + " ms (seed " +
                     std::to_string(seed) + ")");
        // A run long enough to be still going when the kill comes.
        ASSERT_EQ(RunGame(dir, fullRun * 100, std::chrono::milliseconds(at)), -SIGKILL);
        const std::vector<CaseData> saved = Saved(dir);
        ASSERT_EQ(saved.size(), static_cast<std::size_t>(Boxes));
        for (int i = 0; i < Boxes; ++i) {
            const CaseData& s = saved[static_cast<std::size_t>(i)];
            EXPECT_EQ(s.count, Record(i).count) << i;
            EXPECT_EQ(s.type, Record(i).type) << i;
            EXPECT_EQ(s.boxType, Record(i).boxType) << i;
        }
    }
    ASSERT_EQ(RunGame(dir, fullRun, std::chrono::milliseconds(-1)), 0);
    EXPECT_EQ(Saved(dir).size(), static_cast<std::size_t>(Boxes));
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace mm
