/*
 * Expands a pattern in one pass from left to right, copying plain text and replacing brace groups
 * with formatted arguments. The text of an argument is appended without being scanned again, so
 * braces inside it stay as they are.
 */
#include "host/l10n/TextFormatter.h"

#include <charconv>

namespace mm::l10n {
namespace {

const TextArg* FindArg(std::string_view id, std::span<const TextArg> args) {
    std::size_t index = 0;
    const auto [ptr, ec] = std::from_chars(id.data(), id.data() + id.size(), index);
    // The id is an index only when the number uses it up: "0" is one, while "0x" goes on to the
    // name search. An index past the last argument gives null without trying names.
    if (ec == std::errc() && ptr == id.data() + id.size())
        return index < args.size() ? &args[index] : nullptr;
    for (const TextArg& a : args) {
        if (!a.name().empty() && a.name() == id) return &a;
    }
    return nullptr;
}

}  // namespace

std::string TextFormatter::Format(std::string_view pattern, std::span<const TextArg> args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Pairs are tested before placeholders, so "{{0}}" comes out as "{0}" and no argument is
        // looked up.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out.push_back(c);
            i += 2;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        const std::string_view inside = pattern.substr(i + 1, close - i - 1);
        const std::size_t colon = inside.find(':');
        const std::string_view id = inside.substr(0, colon);
        const std::string_view format =
            colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
        if (const TextArg* arg = id.empty() ? nullptr : FindArg(id, args)) {
            out.append(arg->Format(format));
        } else {
            out.append(pattern.substr(i, close - i + 1));
        }
        i = close + 1;
    }
    return out;
}

}  // namespace mm::l10n
