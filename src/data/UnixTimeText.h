#pragma once
// Times saved as text: Unix seconds in decimal ("1798027200").

#include <cstdint>
#include <string>
#include <string_view>

namespace mm {

class UnixTimeText {
public:
    // Optional surrounding white space and sign, then decimal digits only, within 64 bits; value is left
    // unchanged on failure.
    static bool TryParse(std::string_view text, int64_t& value);
    static std::string Format(int64_t seconds) { return std::to_string(seconds); }
};

}  // namespace mm
