#pragma once
// When the kill tests' SIGKILL falls. A fixed delay after the start falls mostly during start-up on a loaded
// machine (a sanitizer build under a full CTest run boots several times slower), so most kills wait for the
// worker's journal to show it is at work and then fall at a random moment of its work; every fourth kill
// keeps a delay from the start and may fall while the game is still starting.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace mm::test {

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

// Sleeps until the moment of kill number `kill`: `startUp` + up to `spread` after the start for every fourth
// kill, else up to `spread` after the worker's first journal line.
inline void WaitForKillMoment(int kill, const std::filesystem::path& journal, std::mt19937& rng,
                              std::chrono::milliseconds startUp, std::chrono::milliseconds spread) {
    const auto chance =
        std::chrono::milliseconds(static_cast<std::int64_t>(rng() % static_cast<unsigned>(spread.count())));
    if (kill % 4 == 0) {
        std::this_thread::sleep_for(startUp + chance);
        return;
    }
    WaitForJournal(journal, std::chrono::seconds(120));
    std::this_thread::sleep_for(std::chrono::milliseconds(300) + chance);
}

}  // namespace mm::test
