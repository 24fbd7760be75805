#pragma once
// Reads a whole file on a helper thread, so that a slow source (a network folder, a pipe) never holds up
// the game thread. The game thread polls Done() and then takes Text() or Error().

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace mm {

class AsyncFileRead {
public:
    // Starts reading path; a file longer than maxBytes is refused.
    static std::shared_ptr<AsyncFileRead> Start(const std::string& path, std::size_t maxBytes);
    // The same read on the calling thread. Answers false (and the reason in error) when it failed.
    static bool ReadNow(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error);

    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Valid once Done().
    bool Failed() const { return Done() && !error_.empty(); }
    const std::string& Text() const { return text_; }
    const std::string& Error() const { return error_; }

private:
    std::string text_;
    std::string error_;
    std::atomic<bool> done_{false};
};

}  // namespace mm
