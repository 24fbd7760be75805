// The program killed (SIGKILL) with one package waiting in the delivery queue, and started again on the same
// data folder: the package still arrives, as one box, and nothing else changes hands.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Runs the program headless with a script on dir. With killAfterLine set, kills it `wait` after the script
// printed a line containing that text. Answers the exit status (-SIGKILL when killed).
int RunGame(const fs::path& dir, const fs::path& script, const std::string& killAfterLine,
            std::chrono::milliseconds wait) {
    int out[2];
    if (pipe(out) != 0) return -1000;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("MINIMART_QUIET", "1", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(MINIMART_APP_PATH, MINIMART_APP_PATH, "--headless", "--frames", "200000", "--seed", "7",
              "--data-dir", dir.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string seen;
    char buffer[4096];
    bool killed = false;
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (!killed && !killAfterLine.empty() && seen.find(killAfterLine) != std::string::npos) {
            std::this_thread::sleep_for(wait);
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != 0) ADD_FAILURE() << seen;
    return code;
}

TEST(DeliveryKillTest, APackageWaitingWhenTheGameIsKilledArrivesOnceAfterTheRestart) {
    const fs::path dir = fs::temp_directory_path() / ("minimart-deliverykill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path data = dir / "data";
    // The first run orders one package and goes on playing; it is killed once the store has flushed it (the
    // store writes within a second of wall time) and long before its 30 seconds of game time are up.
    const fs::path first = WriteScript(dir, "first.mmscript",
                                       "wait until scene = Main_Game_1 timeout 20\n"
                                       "wait seconds 2\n"
                                       "order 8\n"
                                       "wait seconds 600\n");
    ASSERT_EQ(RunGame(data, first, "order 8", std::chrono::milliseconds(1500)), -SIGKILL);
    const Saved killed = Read(data);
    ASSERT_TRUE(killed.hasQueue);
    EXPECT_NE(killed.queue.find("8,"), std::string::npos) << killed.queue;
    for (const CaseData& box : killed.boxes)
        EXPECT_NE(box.type, Milk);

    // The second run plays on until the package is due and a little longer.
    const fs::path second = WriteScript(dir, "second.mmscript",
                                        "wait until scene = Main_Game_1 timeout 20\n"
                                        "expect deliveries = 1\n"
                                        "wait until deliveries = 0 timeout 40\n"
                                        "wait seconds 3\n");
    ASSERT_EQ(RunGame(data, second, "", std::chrono::milliseconds(0)), 0);
    const Saved after = Read(data);
    EXPECT_FALSE(after.hasQueue);
    int milk = 0;
    for (const CaseData& box : after.boxes)
        milk += box.type == Milk ? 1 : 0;
    EXPECT_EQ(milk, 1);
    EXPECT_EQ(after.boxes.size(), killed.boxes.size() + 1);
    EXPECT_EQ(after.money, killed.money);

    // A third start changes nothing more.
    const fs::path third = WriteScript(dir, "third.mmscript",
                                       "wait until scene = Main_Game_1 timeout 20\n"
                                       "expect deliveries = 0\n"
                                       "wait seconds 35\n");
    ASSERT_EQ(RunGame(data, third, "", std::chrono::milliseconds(0)), 0);
    const Saved last = Read(data);
    EXPECT_EQ(last.boxes.size(), after.boxes.size());
    EXPECT_EQ(last.money, after.money);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace mm
