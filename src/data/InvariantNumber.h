#pragma once
// Numbers written in tables and saves: parsed and formatted the same way whatever the device's language
// ("." is the decimal point, no thousands separators).

#include <string>
#include <string_view>

namespace mm {

class InvariantNumber {
public:
    // Optional surrounding white space, optional sign, digits with an optional "." part (at least one digit
    // overall) and an optional exponent ("1e3", "-2.5E-1"), rounded to the nearest float. Infinity, NaN and
    // values that round beyond the float range do not parse (the largest float, "3.4028235e38", does); value
    // is left unchanged on failure.
    static bool TryParseFloat(std::string_view text, float& value);
    // Optional surrounding white space and sign, then decimal digits only; the value must fit an int.
    static bool TryParseInt(std::string_view text, int& value);

    // The shortest text that reads back as the same float ("0", "12.5", "1e+10").
    static std::string FormatFloat(float value);
};

}  // namespace mm
