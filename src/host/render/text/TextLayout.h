#pragma once
// Line breaking and measuring with the real font. Lines are broken at one reference size and scaled, so
// the measurer the widgets use and the rasteriser agree on every break whatever the drawn pixel size.
// Breaks fall at spaces, between CJK characters, and inside a word only when it alone is too wide; no
// line starts with closing punctuation.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "host/ui/Text.h"

namespace mm::render {

struct TextLines {
    std::vector<std::string> lines;
    // Width of each line at the reference size, pixels.
    std::vector<float> widths;
    float maxWidth = 0.0f;
};

class TextLayout {
public:
    static constexpr int ReferencePixelSize = 64;

    // Breaks text into lines; wrapEms is the wrap width in ems (font sizes), 0 or less for no wrapping.
    static TextLines Break(std::string_view text, ui::FontStyle style, float wrapEms);
    // Size of the text in the units of fontSize (what ui::Text::Measure answers); cached.
    static glm::vec2 Measure(std::string_view text, float fontSize, float wrapWidth, ui::FontStyle style,
                             float lineSpacing);
    // Installs Measure as the widgets' measurer (the fonts must be available); Uninstall restores theirs.
    static void InstallMeasurer();
    static void UninstallMeasurer();
    static void ClearCache();

    // Byte length of the UTF-8 sequence starting with this byte (1 for invalid bytes).
    static int Utf8Length(unsigned char lead);
    static char32_t DecodeAt(std::string_view s, std::size_t at);
    static bool IsWide(char32_t c);
};

}  // namespace mm::render
