// The save across the life of the program: killed at random moments with the clock running, ended by the
// signals a system sends (the game binary itself), and a start-up that cannot read its tables.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "account/AccountFixture.h"
#include "host/Engine.h"
#include "host/ShutdownSignals.h"
#include "saves/FaultInjection.h"

namespace mm::test {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The saved game time of the file as another program reads it; NaN when there is none.
double SavedGameTime(const std::string& path) {
    sqlite3* db = nullptr;
    double value = std::nan("");
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'GameTime'", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            value = sqlite3_column_double(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// What a game process shows the test while it runs: set up once before the fork, shared with the child.
struct Published {
    std::atomic<int> ready{0};
    std::atomic<int> clean{0};
    std::atomic<float> gameTime{0.0f};
};

class KilledGame : public AccountFixture {
protected:
    // Plays the shop day in real time in a child process until it is killed: the clock runs, saves itself
    // every frame and the store writes it by itself, as in the game.
    pid_t StartGame(Published& shared) {
        const pid_t child = fork();
        if (child != 0) return child;
        int errors = 0;
        const int listener = Log::AddListener([&](LogLevel level, std::string_view) {
            if (level == LogLevel::Error) ++errors;
        });
        const bool opened = PrefStore::Get().Open(path) && PrefStore::Get().Writable();
        engine->SetSimulatedTime(false);
        engine->clock().UseReal();
        CreateHost();
        // The player opens the shop (a kill before the first write may have lost that it was open).
        if (!Clock().IsDaylight()) Clock().DayStart();
        Log::RemoveListener(listener);
        shared.clean = opened && errors == 0 && MovedAsideCopies(dataDir).empty() ? 1 : 0;
        shared.gameTime = Clock().PassedGameTime();
        shared.ready = 1;
        SteadyClock::time_point last = SteadyClock::now();
        // Killed long before this; ends by itself should the test have gone.
        const SteadyClock::time_point giveUp = last + 60s;
        while (last < giveUp) {
            std::this_thread::sleep_for(16ms);
            const SteadyClock::time_point now = SteadyClock::now();
            const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
            last = now;
            engine->Step(dt);
            shared.gameTime = Clock().PassedGameTime();
        }
        _exit(3);
    }

    std::string path;
};

TEST_F(KilledGame, FiftyKillsAtRandomMomentsEachRestartCleanAndLoseAtMostASecondOfPlay) {
    constexpr int Kills = 50;
    path = (dataDir / "prefs.sqlite").string();
    void* memory =
        mmap(nullptr, sizeof(Published), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) Published;

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(200, 2500);  // ms after the restart
    double maxLoss = 0.0;
    double totalPlay = 0.0;
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(seed));
        shared->ready = 0;
        const pid_t game = StartGame(*shared);
        ASSERT_GT(game, 0);
        const SteadyClock::time_point giveUp = SteadyClock::now() + 30s;
        while (!shared->ready && SteadyClock::now() < giveUp)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(shared->ready);
        EXPECT_EQ(shared->clean.load(), 1) << "the restart opened the save without an error";
        const float started = shared->gameTime;
        // The first start writes a fresh save: give it the one flush that creates the keys before any kill.
        std::this_thread::sleep_for(std::chrono::milliseconds(kill == 0 ? 1500 : moment(random)));
        ASSERT_EQ(::kill(game, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        ASSERT_TRUE(WIFSIGNALED(status));

        const double played = shared->gameTime;
        const double saved = SavedGameTime(path);
        ASSERT_FALSE(std::isnan(saved));
        maxLoss = std::max(maxLoss, played - saved);
        totalPlay += played - started;
    }
    EXPECT_TRUE(MovedAsideCopies(dataDir).empty());
    EXPECT_GT(totalPlay, 10.0) << "the clock ran";
    EXPECT_LE(maxLoss, 1.0);
    std::printf("kill test: %d kills, %.1f s of play, at most %.3f s of play lost (seed %u)\n", Kills,
                totalPlay, maxLoss, seed);
    RecordProperty("max_loss_seconds", std::to_string(maxLoss));
    shared->~Published();
    munmap(memory, sizeof(Published));
}

// --- the game binary ---

struct GameRun {
    pid_t pid = -1;
    int output = -1;  // the read end of its stdout and stderr
};

// Starts the game with the arguments, its output in a pipe; extra environment as NAME=value.
GameRun StartBinary(const std::vector<std::string>& args, const std::vector<std::string>& environment = {}) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        for (const std::string& entry : environment)
            putenv(const_cast<char*>(entry.c_str()));
        setenv("MINIMART_QUIET", "1", 1);
        std::vector<char*> argv{const_cast<char*>(MINIMART_APP_PATH)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(MINIMART_APP_PATH, argv.data());
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Reads the output until it holds `part` (true) or ends (false).
bool ReadUntil(int fd, const std::string& part, std::string& output) {
    char buffer[4096];
    while (output.find(part) == std::string::npos) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

std::string ReadAll(int fd, std::string output = "") {
    ReadUntil(fd, std::string(1, '\0'), output);
    return output;
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GameBinary, SigtermSigintAndSighupSaveAndExitZero) {
    const struct {
        int signal;
        const char* name;
    } signals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& s : signals) {
        SCOPED_TRACE(s.name);
        const ScratchDir data;
        const GameRun run =
            StartBinary({"--headless", "--frames", "100000000", "--data-dir", data.Path().string()});
        ASSERT_GT(run.pid, 0);
        std::string output;
        ASSERT_TRUE(ReadUntil(run.output, "active at frame", output)) << output;
        ASSERT_EQ(kill(run.pid, s.signal), 0);
        output = ReadAll(run.output, output);
        close(run.output);
        int status = 0;
        ASSERT_EQ(waitpid(run.pid, &status, 0), run.pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself: " << output;
        EXPECT_EQ(WEXITSTATUS(status), 0) << output;
        const std::string log = FileText(data.Path() / "minimart.log");
        EXPECT_NE(log.find(std::string("Shutdown: received ") + s.name), std::string::npos);
        EXPECT_NE(log.find("Preferences: saved and closed"), std::string::npos) << "the last flush ran";
        EXPECT_EQ(log.find("unsaved changes"), std::string::npos);
    }
}

TEST(GameBinary, AHeadlessRunWhoseTableCannotBeReadExitsOneWithTheReason) {
    const ScratchDir scratch;
    const fs::path assets = scratch.Path() / "assets";
    fs::copy(MINIMART_ASSET_DIR, assets, fs::copy_options::recursive);
    fs::remove(assets / "Cfg" / "ItemCfg.csv");
    const GameRun run =
        StartBinary({"--headless", "--frames", "6000", "--data-dir", (scratch.Path() / "data").string()},
                    {"MINIMART_ASSETS=" + assets.string()});
    ASSERT_GT(run.pid, 0);
    const std::string output = ReadAll(run.output);
    close(run.output);
    int status = 0;
    ASSERT_EQ(waitpid(run.pid, &status, 0), run.pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find("minimart: start-up failed: the item table ItemCfg cannot be read"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("ran 6000 frames"), std::string::npos) << "the run ended at the failure";
}

TEST(ShutdownSignalsInProcess, ASignalAsksTheEngineToQuitInsteadOfEndingTheProcess) {
    ShutdownSignals::Install();
    ShutdownSignals::ResetForTests();
    Engine engine;
    EXPECT_FALSE(engine.QuitRequested());
    ASSERT_EQ(raise(SIGHUP), 0);  // the default action would end this test program
    EXPECT_TRUE(ShutdownSignals::Requested());
    EXPECT_EQ(ShutdownSignals::Signal(), SIGHUP);
    EXPECT_TRUE(engine.QuitRequested());
    ShutdownSignals::ResetForTests();
    EXPECT_FALSE(engine.QuitRequested());
}

}  // namespace
}  // namespace mm::test
