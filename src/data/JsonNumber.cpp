/*
 * Writes the float as its shortest round-trip decimal text and parses that text back as a double.
 */
#include "data/JsonNumber.h"

#include <charconv>
#include <system_error>

namespace mm {

double ShortestJsonNumber(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return static_cast<double>(value);
    double out = 0.0;
    std::from_chars(text, end, out);
    return out;
}

}  // namespace mm
