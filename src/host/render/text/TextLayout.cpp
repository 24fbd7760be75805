/*
 * Breaks UTF-8 text into lines with the real font and derives text sizes from the result. Break
 * splits at newlines and hands each paragraph to BreakParagraph, which asks SDL2_ttf how much fits
 * and then backs up to an allowed break. This happens at ReferencePixelSize, and Measure scales
 * the outcome to the requested font size. Measure's answers sit in one process-wide cache, which
 * installing or removing the measurer empties. Offsets into strings are bytes while SDL2_ttf
 * counts code points, so CodePointStarts translates between them.
 */
#include "host/render/text/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "host/render/text/FontLibrary.h"

namespace mm::render {
namespace {

constexpr std::size_t MaxCachedMeasures = 4096;
constexpr float EmQuantum = 1000.0f;

// Holds every input that affects a measured size, with floats in thousandths so that equality is
// exact.
struct MeasureKey {
    std::string text;
    int sizeMilli;
    int wrapMilli;
    int style;
    int spacingMilli;
    bool operator==(const MeasureKey&) const = default;
};

struct MeasureKeyHash {
    std::size_t operator()(const MeasureKey& k) const {
        std::size_t h = std::hash<std::string>()(k.text);
        for (int v : {k.sizeMilli, k.wrapMilli, k.style, k.spacingMilli})
            h = h * 1000003u ^ std::hash<int>()(v);
        return h;
    }
};

// The function-local static is built on first use, so it doesn't depend on the initialisation
// order of other globals.
std::unordered_map<MeasureKey, glm::vec2, MeasureKeyHash>& MeasureCache() {
    static std::unordered_map<MeasureKey, glm::vec2, MeasureKeyHash> cache;
    return cache;
}

// Font sizes 14 and 14.0004 both become 14000 and share a cached answer.
int Quantise(float v) {
    return static_cast<int>(std::lround(v * EmQuantum));
}

// Characters that never begin a line (closing punctuation, Latin and CJK).
bool IsClosing(char32_t c) {
    switch (c) {
        case U',':
        case U'.':
        case U'!':
        case U'?':
        case U':':
        case U';':
        case U')':
        case U']':
        case U'}':
        case U'%':
        // From here on: the ideographic comma and full stop, the fullwidth forms of the Latin
        // marks, then closing CJK brackets and quotation marks.
        case U'\x3001':
        case U'\x3002':
        case U'\xFF0C':
        case U'\xFF01':
        case U'\xFF1F':
        case U'\xFF1A':
        case U'\xFF1B':
        case U'\xFF09':
        case U'\x300D':
        case U'\x300F':
        case U'\x3011':
        case U'\x300B':
            return true;
        default:
            return false;
    }
}

// Width in pixels at the size the font was opened with. A failed measurement counts as 0, so that
// line doesn't widen the text.
float Width(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0.0f;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

// Byte offsets of every code point start in s, plus s.size().
std::vector<std::size_t> CodePointStarts(std::string_view s) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size();
         i += static_cast<std::size_t>(TextLayout::Utf8Length(static_cast<unsigned char>(s[i]))))
        starts.push_back(i);
    // The end entry makes the code point count starts.size() - 1. A one-byte, a two-byte and
    // another one-byte character give 0, 1, 3, 4.
    starts.push_back(s.size());
    return starts;
}

// Appends the lines of one newline-free paragraph to out, greedily filling each up to wrapPx. An
// empty paragraph still adds one empty line, which keeps blank lines in the text.
void BreakParagraph(TTF_Font* font, std::string_view para, float wrapPx, TextLines& out) {
    auto push = [&](std::string line) {
        // Trailing spaces go before measuring, so they neither widen the block nor shift the
        // line's alignment. The width must also be taken before the string is moved away.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        const float w = Width(font, line);
        out.maxWidth = std::max(out.maxWidth, w);
        out.widths.push_back(w);
        out.lines.push_back(std::move(line));
    };
    if (wrapPx <= 0.0f || para.empty()) {
        push(std::string(para));
        return;
    }
    std::string rest(para);
    while (true) {
        int extent = 0, count = 0;
        const std::vector<std::size_t> starts = CodePointStarts(rest);
        const int total = static_cast<int>(starts.size()) - 1;
        // If measuring fails, the whole remainder is treated as fitting and becomes the last line.
        if (TTF_MeasureUTF8(font, rest.c_str(), static_cast<int>(wrapPx), &extent, &count) != 0)
            count = total;
        if (count >= total) {
            push(rest);
            return;
        }
        // The last break opportunity at or before `count` code points.
        int cut = -1;
        // Position i lies between code points i - 1 and i. For "Hello world" with 8 fitting,
        // positions 8 and 7 are inside "world"; position 6 follows the space, so the line is
        // "Hello" and "world" remains.
        for (int i = count; i > 0; --i) {
            const char32_t before = TextLayout::DecodeAt(rest, starts[static_cast<std::size_t>(i - 1)]);
            const char32_t after = TextLayout::DecodeAt(rest, starts[static_cast<std::size_t>(i)]);
            // Breaking here would put closing punctuation first on the next line, so the search
            // moves further back.
            if (IsClosing(after)) continue;
            if (after == U' ' || before == U' ' || before == U'-' || before == U'/' ||
                TextLayout::IsWide(before) || TextLayout::IsWide(after)) {
                cut = i;
                break;
            }
        }
        // Without a break opportunity the word is split where it stops fitting. Taking at least
        // one code point guarantees progress even when nothing fits.
        if (cut <= 0) cut = std::max(count, 1);
        push(rest.substr(0, starts[static_cast<std::size_t>(cut)]));
        std::size_t next = starts[static_cast<std::size_t>(cut)];
        // Spaces at the break are swallowed so the next line doesn't start indented; if only
        // spaces were left, no further line is added.
        while (next < rest.size() && rest[next] == ' ')
            ++next;
        if (next >= rest.size()) return;
        rest = rest.substr(next);
    }
}

}  // namespace

// Counts the leading one bits of the byte. Stray continuation bytes give 1, so a walk over
// malformed text still advances.
int TextLayout::Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

char32_t TextLayout::DecodeAt(std::string_view s, std::size_t at) {
    if (at >= s.size()) return 0;
    const auto lead = static_cast<unsigned char>(s[at]);
    const int n = Utf8Length(lead);
    // An invalid lead byte or a sequence cut off by the end of the string yields the raw byte
    // value.
    if (n == 1 || at + static_cast<std::size_t>(n) > s.size()) return lead;
    // Keeps the payload bits of the lead byte, then adds six per following byte: E4 B8 AD gives 4,
    // then 0x138, then 0x4E2D.
    char32_t c = lead & (0xFF >> (n + 1));
    for (int i = 1; i < n; ++i)
        c = (c << 6) | (static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]) & 0x3F);
    return c;
}

// Covers CJK radicals through the unified ideographs (kana included), Hangul syllables,
// compatibility ideographs, full- and halfwidth forms, and the supplementary ideographs. A line
// may break on either side of these without a space.
bool TextLayout::IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Without a font the result has no lines at all, whereas empty text with a font gives one empty
// line. A trailing newline also adds an empty last line.
TextLines TextLayout::Break(std::string_view text, ui::FontStyle style, float wrapEms) {
    TextLines out;
    TTF_Font* font = FontLibrary::Get().Get(style, ReferencePixelSize);
    if (!font) return out;
    const float wrapPx = wrapEms > 0.0f ? wrapEms * ReferencePixelSize : 0.0f;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view para =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        // Drops the carriage return of CRLF line ends, which would otherwise be measured and
        // drawn.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        BreakParagraph(font, para, wrapPx, out);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

glm::vec2 TextLayout::Measure(std::string_view text, float fontSize, float wrapWidth, ui::FontStyle style,
                              float lineSpacing) {
    if (text.empty() || fontSize <= 0.0f) return glm::vec2(0.0f);
    // At font size 20, a wrap width of 200 is 10 ems, or 640 reference pixels; a widest line of
    // 600 there scales back to 600 * 20 / 64 = 187.5.
    const float wrapEms = wrapWidth > 0.0f ? wrapWidth / fontSize : 0.0f;
    MeasureKey key{std::string(text), Quantise(fontSize), Quantise(wrapEms), static_cast<int>(style),
                   Quantise(lineSpacing)};
    auto& cache = MeasureCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const TextLines lines = Break(text, style, wrapEms);
    const float scale = fontSize / ReferencePixelSize;
    const glm::vec2 size{lines.maxWidth * scale, static_cast<float>(lines.lines.size()) * fontSize *
                                                     ui::Text::LineHeightPerEm * lineSpacing};
    // A full cache is emptied outright rather than tracking which entries are old; texts still in
    // use are measured again.
    if (cache.size() >= MaxCachedMeasures) cache.clear();
    cache.emplace(std::move(key), size);
    return size;
}

void TextLayout::InstallMeasurer() {
    // Drops earlier answers, including zero sizes stored while no font could be opened.
    ClearCache();
    ui::Text::SetMeasurer(
        [](std::string_view text, float fontSize, float wrapWidth, ui::FontStyle style, float lineSpacing) {
            return Measure(text, fontSize, wrapWidth, style, lineSpacing);
        });
}

void TextLayout::UninstallMeasurer() {
    ui::Text::SetMeasurer(nullptr);
    ClearCache();
}

void TextLayout::ClearCache() {
    MeasureCache().clear();
}

}  // namespace mm::render
