// The program killed (SIGKILL) with one package waiting in the delivery queue, and started again on the same
// data folder: the package still arrives, as one box, and no money changes hands.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/CaseData.h"
#include "host/PrefStore.h"

namespace mm {
namespace {

namespace fs = std::filesystem;

constexpr const char* StoreFile = "prefs.sqlite";
constexpr const char* QueueKey = "GOODS_DELIVERY_SQUEUE_DATA";
constexpr int Milk = 8;
constexpr int Kills = 8;

struct Saved {
    std::string queue;
    bool hasQueue = false;
    float money = 0.0f;
    std::vector<CaseData> boxes;
};

Saved Read(const fs::path& dir) {
    PrefStore store;
    Saved out;
    bool opened = false;
    for (int attempt = 0; attempt < 40 && !opened; ++attempt) {
        opened = store.Open((dir / StoreFile).string());
        if (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(opened) << "the store could not be opened";
    if (!opened) return out;
    out.hasQueue = store.HasKey(QueueKey);
    out.queue = store.GetString(QueueKey);
    out.money = store.GetFloat("CurrentMoney", -1.0f);
    const int count = store.GetInt("CaseData_Count", 0);
    for (int i = 0; i < count; ++i)
        if (auto data = CaseData::FromJson(store.GetString("CaseData_" + std::to_string(i))))
            out.boxes.push_back(*data);
    store.Close();
    return out;
}

fs::path WriteScript(const fs::path& dir, const std::string& name, const std::string& text) {
    const fs::path file = dir / name;
    std::ofstream(file) << text;
    return file;
}

// Runs the program headless with a script on dir; kills it after `killAfter` (or lets it end when negative).
// Answers the exit status (-SIGKILL when killed).
int RunGame(const fs::path& dir, const fs::path& script, std::chrono::milliseconds killAfter) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("MINIMART_QUIET", "1", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(MINIMART_APP_PATH, MINIMART_APP_PATH, "--headless", "--frames", "200000", "--seed", "7",
              "--data-dir", dir.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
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

int MilkBoxes(const Saved& saved) {
    int n = 0;
    for (const CaseData& box : saved.boxes)
        n += box.type == Milk ? 1 : 0;
    return n;
}

bool MilkQueued(const Saved& saved) {
    return saved.hasQueue &&
           (saved.queue.rfind("8,", 0) == 0 || saved.queue.find(";8,") != std::string::npos);
}

// One package waits in the saved queue. The game is killed at random moments of the run in which it
// arrives, each time on freshly ordered data: after every kill the package is either still queued or saved as
// its box, never both and never neither, and no money has moved; started again, the game delivers exactly one
// box.
TEST(DeliveryKillTest, KillsAroundTheArrivalNeitherLoseNorDoubleThePackage) {
    const fs::path dir = fs::temp_directory_path() / ("minimart-deliverykill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path run = dir / "run";
    const fs::path order = WriteScript(dir, "order.mmscript",
                                       "wait until scene = Main_Game_1 timeout 20\n"
                                       "wait seconds 1\n"
                                       "order 8\n"
                                       "expect deliveries = 1\n"
                                       "quit\n");
    // Plays on well past the arrival, so that a kill inside the measured span always finds it running.
    const fs::path play = WriteScript(dir, "play.mmscript",
                                      "wait until scene = Main_Game_1 timeout 20\n"
                                      "wait until deliveries = 0 timeout 60\n"
                                      "wait seconds 90\n");
    // A fresh order (stamped now) in the run folder; answers what it saved.
    const auto freshOrder = [&] {
        fs::remove_all(run);
        fs::create_directories(run);
        EXPECT_EQ(RunGame(run, order, std::chrono::milliseconds(-1)), 0);
        Saved saved = Read(run);
        EXPECT_TRUE(MilkQueued(saved)) << saved.queue;
        EXPECT_EQ(MilkBoxes(saved), 0);
        return saved;
    };

    const Saved first = freshOrder();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunGame(run, play, std::chrono::milliseconds(-1)), 0);
    const auto span =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const Saved full = Read(run);
    EXPECT_FALSE(full.hasQueue);
    EXPECT_EQ(MilkBoxes(full), 1);
    EXPECT_EQ(full.boxes.size(), first.boxes.size() + 1);
    EXPECT_EQ(full.money, first.money);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(span.count() / 5, span.count() * 4 / 5);
    int queuedAtKill = 0;
    int deliveredAtKill = 0;
    for (int k = 0; k < Kills; ++k) {
        const long at = moment(random);
        SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(at) + " ms of " +
                     std::to_string(span.count()) + " (seed " + std::to_string(seed) + ")");
        const Saved before = freshOrder();
        ASSERT_EQ(RunGame(run, play, std::chrono::milliseconds(at)), -SIGKILL);
        const Saved killed = Read(run);
        const bool queued = MilkQueued(killed);
        const int boxes = MilkBoxes(killed);
        EXPECT_TRUE((queued && boxes == 0) || (!queued && boxes == 1)) << killed.queue << " / " << boxes;
        EXPECT_EQ(killed.money, before.money);
        queuedAtKill += queued ? 1 : 0;
        deliveredAtKill += boxes;
        // Started again, the game finishes the delivery with one box.
        ASSERT_EQ(RunGame(run, play, std::chrono::milliseconds(-1)), 0);
        const Saved after = Read(run);
        EXPECT_FALSE(after.hasQueue);
        EXPECT_EQ(MilkBoxes(after), 1);
        EXPECT_EQ(after.money, before.money);
    }
    std::cout << "kills with the package still queued: " << queuedAtKill
              << ", after its arrival: " << deliveredAtKill << "\n";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace mm
