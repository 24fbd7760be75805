#pragma once
// Trimming text: the one place that strips leading and trailing blanks, for every reader of the game's texts.

#include <string_view>

namespace mm {

// Space, tab, line feed, vertical tab, form feed and carriage return (the "C" locale's blanks).
constexpr bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// `text` without the leading and trailing characters for which `isSpace(c)` holds.
template <class IsSpace>
constexpr std::string_view TrimWhere(std::string_view text, IsSpace isSpace) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// `text` without leading and trailing ASCII blanks.
constexpr std::string_view TrimAsciiSpace(std::string_view text) {
    return TrimWhere(text, IsAsciiSpace);
}

}  // namespace mm
