/*
 * Parses and formats numbers with conversions that ignore the locale. Both parsers trim the ends,
 * take off one sign and check the form of the remainder themselves before converting it, then
 * apply the sign to the magnitude. The output is assigned last, so a failed parse leaves it as it
 * was.
 */
#include "data/InvariantNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include "host/TextTrim.h"

namespace mm {
namespace {

// The white space that number texts may carry around them (tab, line breaks, vertical tab, form feed, space).
bool IsNumberSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimNumberSpace(std::string_view text) {
    return TrimWhere(text, IsNumberSpace);
}

// Splits off an optional leading sign; answers true for a minus.
bool TakeSign(std::string_view& text) {
    if (text.empty()) return false;
    if (text.front() == '+' || text.front() == '-') {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

// digits [ "." digits ] with at least one digit, then optionally [eE] [sign] digits; nothing else.
bool IsDecimalForm(std::string_view text) {
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    // "5." and ".5" both pass, while "." alone has no digit and fails.
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
    }
    // Leftover characters fail the form: "1,5" stops at the comma and is refused.
    return i == text.size();
}

}  // namespace

bool InvariantNumber::TryParseFloat(std::string_view text, float& value) {
    text = TrimNumberSpace(text);
    const bool negative = TakeSign(text);
    // from_chars alone would also take "inf", "nan" and a second minus, as in "+-5", so the form
    // is checked before converting.
    if (!IsDecimalForm(text)) return false;
    double magnitude = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (!std::isfinite(magnitude) || magnitude > std::numeric_limits<float>::max()) return false;
    value = static_cast<float>(negative ? -magnitude : magnitude);
    return true;
}

bool InvariantNumber::TryParseInt(std::string_view text, int& value) {
    text = TrimNumberSpace(text);
    const bool negative = TakeSign(text);
    // Blank text and a lone sign leave nothing to convert.
    if (text.empty()) return false;
    for (const char c : text) {
        if (!IsDigit(c)) return false;
    }
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    constexpr unsigned long long maxPositive = std::numeric_limits<int>::max();
    // The negative range reaches one further: with a 32-bit int, "-2147483648" passes and
    // "2147483648" fails. The sign is applied in long long below because that magnitude does not
    // fit an int.
    if (magnitude > maxPositive + (negative ? 1ULL : 0ULL)) return false;
    const long long signedValue =
        negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    value = static_cast<int>(signedValue);
    return true;
}

std::string InvariantNumber::FormatFloat(float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    // to_chars writes no terminating zero, so the string's length has to come from end.
    return std::string(buffer, end);
}

}  // namespace mm
