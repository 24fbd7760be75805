#pragma once
// The log lines the debug console keeps: a ring of fixed-size slots, allocated once when the first line
// arrives, so that a busy log costs no allocation while the console follows it. A full ring drops its
// oldest line; a line longer than a slot is cut at a character boundary.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "host/Log.h"

namespace mm {

// Which lines the console lists: every line, or the lines of one level.
enum class DebugLogFilter { All = 0, Info = 1, Warning = 2, Error = 3 };

class DebugLogBuffer {
public:
    static constexpr std::size_t Capacity = 256;
    static constexpr std::size_t MaxLineBytes = 240;

    struct Line {
        LogLevel level = LogLevel::Info;
        std::uint16_t size = 0;
        std::array<char, MaxLineBytes> text{};
        std::string_view Text() const { return {text.data(), size}; }
    };

    static bool Passes(DebugLogFilter filter, LogLevel level);

    void Add(LogLevel level, std::string_view text);
    void Clear();

    // Lines kept, oldest first.
    std::size_t Size() const { return size_; }
    const Line& At(std::size_t index) const;
    // Lines of each level taken since the last Clear (dropped ones included).
    int Count(LogLevel level) const { return counts_[static_cast<std::size_t>(level)]; }
    // True once the slots exist.
    bool Allocated() const { return lines_ != nullptr; }

    // Writes the indices (for At) of the newest lines that pass the filter, at most out.size(), oldest first;
    // answers how many were written.
    std::size_t Newest(DebugLogFilter filter, std::span<std::size_t> out) const;

private:
    std::unique_ptr<std::array<Line, Capacity>> lines_;
    std::size_t head_ = 0;  // slot of the oldest line
    std::size_t size_ = 0;
    std::array<int, 3> counts_{};
};

}  // namespace mm
