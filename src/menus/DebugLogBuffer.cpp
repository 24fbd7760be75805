/*
 * Keeps the newest log lines in a ring described by head_, the oldest line's slot, and size_. Add
 * writes one line behind the newest or over the oldest, while At and Newest work with indices
 * counted from the oldest line, so callers do not see where the ring wraps. The class does no
 * locking of its own.
 */
#include "menus/DebugLogBuffer.h"

#include <algorithm>
#include <cstring>

namespace mm {
namespace {

// The longest prefix of text that fits `limit` bytes without splitting a UTF-8 sequence.
std::size_t CutAtCharacter(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t end = limit;
    // text[end] is the first byte left out; while it is a continuation byte, the cut would split a
    // character. With a limit of 240 and a three-byte character at bytes 239 to 241, end steps
    // back to 239.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

}  // namespace

bool DebugLogBuffer::Passes(DebugLogFilter filter, LogLevel level) {
    switch (filter) {
        case DebugLogFilter::All:
            return true;
        case DebugLogFilter::Info:
            return level == LogLevel::Info;
        case DebugLogFilter::Warning:
            return level == LogLevel::Warning;
        case DebugLogFilter::Error:
            return level == LogLevel::Error;
    }
    return false;
}

void DebugLogBuffer::Add(LogLevel level, std::string_view text) {
    if (!lines_) lines_ = std::make_unique<std::array<Line, Capacity>>();
    std::size_t slot = (head_ + size_) % Capacity;
    if (size_ == Capacity) {
        // Full: the newest line takes the oldest one's slot.
        slot = head_;
        head_ = (head_ + 1) % Capacity;
    } else {
        ++size_;
    }
    Line& line = (*lines_)[slot];
    line.level = level;
    const std::size_t n = CutAtCharacter(text, MaxLineBytes);
    std::memcpy(line.text.data(), text.data(), n);
    line.size = static_cast<std::uint16_t>(n);
    ++counts_[static_cast<std::size_t>(level)];
}

void DebugLogBuffer::Clear() {
    // The slots stay allocated and keep their old bytes; size_ of 0 puts them out of reach.
    head_ = 0;
    size_ = 0;
    counts_ = {};
}

const DebugLogBuffer::Line& DebugLogBuffer::At(std::size_t index) const {
    // Needs index below Size(), which also means that the slots exist. With head_ 200, index 100
    // lands in slot 44.
    return (*lines_)[(head_ + index) % Capacity];
}

std::size_t DebugLogBuffer::Newest(DebugLogFilter filter, std::span<std::size_t> out) const {
    std::size_t found = 0;
    for (std::size_t i = size_; i > 0 && found < out.size(); --i)
        if (Passes(filter, At(i - 1).level)) out[found++] = i - 1;
    // The search ran from the newest line back, so the indices are in falling order: matches at 0
    // and 2 were written as 2, 0 and become 0, 2.
    std::reverse(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(found));
    return found;
}

}  // namespace mm
