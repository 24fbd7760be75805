/*
 * Formats a float with std::to_chars, independent of the locale; 32 characters always suffice.
 */
#include "platform/SdkText.h"

#include <charconv>

namespace mm {

std::string FormatSdkNumber(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, written.ptr);
}

}  // namespace mm
