/*
 * Writes one argument as text for a format made of a kind letter and an optional number. Format
 * returns texts unchanged and sends numbers to fixed, grouped or zero-padded output; what these do
 * not cover gets the plain form.
 */
#include "host/l10n/TextArg.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace mm::l10n {
namespace {

// Longest number text to_chars can write for the precisions we accept.
constexpr int MaxPrecision = 20;
// The largest double has 309 digits before the point; with sign, point and 20 decimals that makes
// 331 characters, so the buffer suffices.
constexpr std::size_t NumberBufferSize = 400;

// Digits must fill the whole text: "3" gives 3, "25" is capped to 20, while "", "2x", "-1" and a
// number too large for int give the fallback.
int ParsePrecision(std::string_view digits, int fallback) {
    if (digits.empty()) return fallback;
    int n = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || n < 0) return fallback;
    return n > MaxPrecision ? MaxPrecision : n;
}

// Kept generic so that a float is written with float precision: 0.1f gives "0.1", where widening
// it to double first would give 0.10000000149011612.
template <class T>
std::string Shortest(T value) {
    char buffer[NumberBufferSize];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return Shortest(value);
    char buffer[NumberBufferSize];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string s = ec == std::errc() ? std::string(buffer, ptr) : std::string();
    // "-0.00" reads as a sign error to a player.
    if (s.starts_with('-') && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string GroupThousands(std::string s) {
    const std::size_t start = s.starts_with('-') ? 1 : 0;
    std::size_t end = s.find('.');
    if (end == std::string::npos) end = s.size();
    // Working from the right keeps the positions still to come valid: "1234567.89" becomes
    // "1234,567.89", then "1,234,567.89". Counting from start stops "-123" from turning into
    // "-,123".
    for (std::size_t i = end; i > start + 3; i -= 3)
        s.insert(i - 3, ",");
    return s;
}

std::string PadDigits(int64_t value, int width) {
    const auto magnitude = static_cast<unsigned long long>(value);
    // Negating as unsigned also works for the smallest int64_t, whose magnitude does not fit the
    // signed type. The width counts digits without the sign, so -5 at width 3 gives "-005".
    std::string digits = std::to_string(value < 0 ? 0ull - magnitude : magnitude);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string TextArg::Format(std::string_view format) const {
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;

    const char kind = format.empty() ? '\0' : format[0];
    const std::string_view digits = format.empty() ? format : format.substr(1);
    const auto asDouble = [this]() -> double {
        if (const auto* i = std::get_if<int64_t>(&value_)) return static_cast<double>(*i);
        if (const auto* f = std::get_if<float>(&value_)) return *f;
        return std::get<double>(value_);
    };

    switch (kind) {
        case 'F':
        case 'f':
            return Fixed(asDouble(), ParsePrecision(digits, 2));
        case 'N':
        case 'n':
            return GroupThousands(Fixed(asDouble(), ParsePrecision(digits, 2)));
        case 'D':
        case 'd':
            if (const auto* i = std::get_if<int64_t>(&value_))
                return PadDigits(*i, ParsePrecision(digits, 0));
            // A real number has no D form and is written plainly below, as for an unknown kind.
            break;
        default:
            break;
    }
    if (const auto* i = std::get_if<int64_t>(&value_)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value_)) return Shortest(*f);
    return Shortest(std::get<double>(value_));
}

}  // namespace mm::l10n
