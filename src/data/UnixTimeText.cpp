/*
 * Reads saved text as Unix seconds by trimming it and having std::from_chars consume all that
 * remains.
 */
#include "data/UnixTimeText.h"

#include <cctype>
#include <charconv>
#include "host/TextTrim.h"

namespace mm {

bool UnixTimeText::TryParse(std::string_view text, int64_t& value) {
    text = TrimAsciiSpace(text);
    // std::from_chars takes a leading minus but no plus, so a plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    int64_t parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (ec != std::errc() || ptr != end) return false;
    value = parsed;
    return true;
}

}  // namespace mm
