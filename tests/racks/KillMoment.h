#pragma once
// The shelf kill tests' worker rounds: this test program started again as the worker test, killed with
// SIGKILL at a chosen moment: a delay from the start, or (`FromJournal`) mostly a moment of the worker's work
// after its first journal line — a fixed delay falls mostly during start-up on a loaded machine, where a
// sanitizer build under a full CTest run boots several times slower.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace mm::test {

// How far back the save of a killed game may lie: the store writes at most 0.9 s after a change, and a kill
// that falls while a write is being committed leaves the write before it. The restart must find one of the
// moments of this last stretch before the kill.
inline constexpr std::int64_t RecentSaveMillis = 2000;

inline std::int64_t WallMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits until the journal holds at least one line, for at most `limit`; true when it does.
inline bool WaitForJournal(const std::filesystem::path& journal, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(journal);
        std::string line;
        if (in && std::getline(in, line) && !line.empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

enum class KillTiming {
    FromJournal,  // three kills in four up to `spread` after the worker's first journal line
    FromStart,    // every kill `startUp` + up to `spread` after the start
};

// Sleeps until the moment of kill number `kill`: `startUp` + up to `spread` after the start (every kill, or
// every fourth with `FromJournal`), else up to `spread` after the worker's first journal line.
inline void WaitForKillMoment(int kill, const std::filesystem::path& journal, std::mt19937& rng,
                              std::chrono::milliseconds startUp, std::chrono::milliseconds spread,
                              KillTiming timing) {
    const auto chance =
        std::chrono::milliseconds(static_cast<std::int64_t>(rng() % static_cast<unsigned>(spread.count())));
    if (timing == KillTiming::FromStart || kill % 4 == 0) {
        std::this_thread::sleep_for(startUp + chance);
        return;
    }
    WaitForJournal(journal, std::chrono::seconds(120));
    std::this_thread::sleep_for(std::chrono::milliseconds(300) + chance);
}

// One round: starts this program as the worker test `workerTest` ("Suite.DISABLED_Worker") with
// `dirVariable`=`dir` in its environment, after removing the journal it writes there, and kills it at the
// moment of kill number `kill` chosen by `timing`. Answers the steady millisecond of the kill, or -1 after a
// test failure when the worker could not be started or ended by itself.
inline std::int64_t RunWorkerUntilKilled(const std::string& workerTest, const char* dirVariable,
                                         const std::filesystem::path& dir, int kill, std::mt19937& rng,
                                         std::chrono::milliseconds startUp, std::chrono::milliseconds spread,
                                         KillTiming timing) {
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + workerTest;
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::vector<char*> argv{program.data(), filter.data(), disabled.data(), nullptr};
    std::string dirSetting = std::string(dirVariable) + "=" + dir.string();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(dirSetting.data());
    env.push_back(nullptr);

    const std::filesystem::path journal = dir / "journal.txt";
    std::filesystem::remove(journal);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0) {
        ADD_FAILURE() << "the worker did not start";
        return -1;
    }
    WaitForKillMoment(kill, journal, rng, startUp, spread, timing);
    const std::int64_t killedAt = WallMillis();
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) {
        ADD_FAILURE() << "the worker ended by itself";
        return -1;
    }
    return killedAt;
}

}  // namespace mm::test
