/*
 * Measures text and caches what layout asks of it: the best-fit font size and the preferred width
 * and height. All of these go through Measure, which uses the installed measurer or else an
 * estimate from rough glyph widths. The setters mark the caches stale with -1 and report the
 * change, and the getters measure again on demand. The cached sizes also lapse when UiSystem's
 * layout epoch moves on.
 */
#include "host/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/ui/RectTransform.h"
#include "host/ui/RichText.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {
namespace {

// Widths as fractions of the font size, used only by the estimate: at size 20 a narrow glyph takes
// 10, a wide one 20 and a space 6, with bold adding 5 percent.
constexpr float NarrowEm = 0.5f;
constexpr float WideEm = 1.0f;
constexpr float SpaceEm = 0.3f;
constexpr float BoldWidening = 1.05f;

// One measurer shared by all texts. As a function-local static it is built on first use, whatever
// the order in which other statics are initialised.
Text::Measurer& CustomMeasurer() {
    static Text::Measurer m;
    return m;
}

// Decodes one UTF-8 code point at s[i] and advances i (invalid bytes count as one narrow glyph).
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 1;
    char32_t cp = b0;
    if (b0 >= 0xF0 && b0 < 0xF8) {
        len = 4;
        cp = b0 & 0x07u;
    } else if (b0 >= 0xE0) {
        len = 3;
        cp = b0 & 0x0Fu;
    } else if (b0 >= 0xC0) {
        len = 2;
        cp = b0 & 0x1Fu;
    }
    if (len > 1 && i + static_cast<std::size_t>(len) <= s.size()) {
        // Each following byte adds its low six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        i += static_cast<std::size_t>(len);
        return cp;
    }
    // A sequence cut off by the end of the text advances by a single byte, so the caller's loop
    // still moves on and never reads past the end.
    ++i;
    return b0;
}

// These code points count as a full em and also allow a line break next to them without a space.
bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) || cp >= 0x20000;
}

float GlyphEm(char32_t cp) {
    if (cp == U' ') return SpaceEm;
    return IsWide(cp) ? WideEm : NarrowEm;
}

// The estimate: greedy line breaking at spaces, or anywhere in wide (CJK) text.
glm::vec2 EstimateSize(std::string_view text, float fontSize, float wrapWidth, FontStyle style,
                       float lineSpacing) {
    if (text.empty()) return {0.0f, 0.0f};
    const float widen = (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) ? BoldWidening : 1.0f;
    float widest = 0.0f;
    int lines = 1;
    float line = 0.0f;        // width of the current line
    float sinceBreak = 0.0f;  // width after the last break opportunity on this line
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = NextCodePoint(text, i);
        // A newline at the very end still opens a line, so "a\n" is two lines high.
        if (cp == U'\n') {
            widest = std::max(widest, line);
            line = sinceBreak = 0.0f;
            ++lines;
            continue;
        }
        const float w = GlyphEm(cp) * fontSize * widen;
        // The check for line > 0 lets a glyph wider than the whole box stand on its own line
        // instead of opening empty lines before it.
        if (wrapWidth > 0.0f && line + w > wrapWidth && line > 0.0f) {
            if (cp == U' ') {
                // A space at the break is swallowed.
                widest = std::max(widest, line);
                line = sinceBreak = 0.0f;
                ++lines;
                continue;
            }
            // The unfinished word moves down as a whole. At size 10 and width 30, "aaaa bbb"
            // overflows at the second b with line = 28 and sinceBreak = 5: the first line keeps 23
            // and the next starts with 5. A word that has filled the line from its start has
            // sinceBreak equal to line and is split where it stands.
            const bool breakInside = sinceBreak < line && !IsWide(cp);
            const float carried = breakInside ? sinceBreak : 0.0f;
            widest = std::max(widest, line - carried);
            line = carried;
            sinceBreak = carried;
            ++lines;
        }
        line += w;
        if (cp == U' ' || IsWide(cp)) {
            sinceBreak = 0.0f;
        } else {
            sinceBreak += w;
        }
    }
    widest = std::max(widest, line);
    return {widest, static_cast<float>(lines) * fontSize * Text::LineHeightPerEm * lineSpacing};
}

}  // namespace

glm::vec2 Text::Measure(std::string_view text, float fontSize, float wrapWidth, FontStyle style,
                        float lineSpacing) {
    // An empty measurer tests false, so SetMeasurer with an empty function goes back to the
    // estimate.
    if (const Measurer& m = CustomMeasurer()) return m(text, fontSize, wrapWidth, style, lineSpacing);
    return EstimateSize(text, fontSize, wrapWidth, style, lineSpacing);
}

void Text::SetMeasurer(Measurer m) {
    CustomMeasurer() = std::move(m);
    // Every preferred size may change.
    UiSystem::InvalidateAllLayouts();
}

void Text::SetText(std::string s) {
    if (s == text_) return;
    text_ = std::move(s);
    // The stripped copy must follow the text, or measuring would go on with the old words.
    if (richText_) plain_ = RichText::Strip(text_);
    fitSize_ = -1.0f;
    prefWidth_ = prefHeight_ = -1.0f;
    UiSystem::NoteChange();
    if (RectTransform* r = rectTransform()) r->MarkLayoutDirty();
}

void Text::SetRichText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    plain_ = on ? RichText::Strip(text_) : std::string();
    fitSize_ = -1.0f;
    prefWidth_ = prefHeight_ = -1.0f;
    UiSystem::NoteChange();
    if (RectTransform* r = rectTransform()) r->MarkLayoutDirty();
}

void Text::SetFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = std::max(0.0f, size);
    fitSize_ = -1.0f;
    prefWidth_ = prefHeight_ = -1.0f;
    UiSystem::NoteChange();
    if (RectTransform* r = rectTransform()) r->MarkLayoutDirty();
}

void Text::SetFontStyle(FontStyle s) {
    if (s == fontStyle_) return;
    fontStyle_ = s;
    fitSize_ = -1.0f;
    prefWidth_ = prefHeight_ = -1.0f;
    UiSystem::NoteChange();
    if (RectTransform* r = rectTransform()) r->MarkLayoutDirty();
}

void Text::SetLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    fitSize_ = -1.0f;
    prefWidth_ = prefHeight_ = -1.0f;
    UiSystem::NoteChange();
    if (RectTransform* r = rectTransform()) r->MarkLayoutDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrap w) {
    if (w == hWrap_) return;
    hWrap_ = w;
    fitSize_ = -1.0f;
    prefWidth_ = prefHeight_ = -1.0f;
    UiSystem::NoteChange();
    if (RectTransform* r = rectTransform()) r->MarkLayoutDirty();
}

void Text::SetBestFit(bool on, float minSize, float maxSize) {
    bestFit_ = on;
    // Keeps 1 <= minSize_ <= maxSize_ for the search in resolvedFontSize; a call with 40 and 10
    // gives 10 for both. The preferred sizes are measured at fontSize_ and do not depend on these
    // bounds.
    minSize_ = std::max(1.0f, std::min(minSize, maxSize));
    maxSize_ = std::max(minSize_, maxSize);
    fitSize_ = -1.0f;
    prefWidth_ = prefHeight_ = -1.0f;
    UiSystem::NoteChange();
}

float Text::resolvedFontSize() const {
    if (!bestFit_) return fontSize_;
    const RectTransform* r = rectTransform();
    if (!r) return fontSize_;
    const Rect box = r->rect();
    // The fitted size holds only for the rectangle and layout epoch it was found for; a setter's
    // -1 makes it stale regardless of both.
    if (fitSize_ >= 0.0f && fitRectVersion_ == r->rectVersion() && fitEpoch_ == UiSystem::layoutEpoch())
        return fitSize_;
    // The largest whole size that fits, by bisection between the bounds.
    const float wrapWidth = wrap() ? box.width : 0.0f;
    auto fits = [&](float size) {
        const glm::vec2 s = Measure(plainText(), size, wrapWidth, fontStyle_, lineSpacing_);
        // The small allowance keeps float rounding from rejecting a text that fills the box
        // exactly.
        return s.x <= box.width + 0.01f && s.y <= box.height + 0.01f;
    };
    int lo = static_cast<int>(std::floor(minSize_));
    int hi = static_cast<int>(std::floor(maxSize_));
    // Trying the upper bound first settles the common case of ample room with one measurement.
    if (fits(static_cast<float>(hi))) {
        lo = hi;
    } else {
        // Assumes that when one size does not fit, no larger one does. If 22 is the largest that
        // fits in 10..40, the tries are 25, 17, 21, 23 and 22. If nothing fits, lo stays at the
        // lower bound and is used anyway.
        while (lo < hi) {
            // Rounded up on purpose: with lo = 21 and hi = 22, rounding down would try 21 again
            // and never finish.
            const int mid = (lo + hi + 1) / 2;
            if (fits(static_cast<float>(mid))) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
    }
    fitSize_ = static_cast<float>(lo);
    fitRectVersion_ = r->rectVersion();
    fitEpoch_ = UiSystem::layoutEpoch();
    return fitSize_;
}

float Text::preferredWidth() const {
    if (prefEpoch_ != UiSystem::layoutEpoch()) {
        prefEpoch_ = UiSystem::layoutEpoch();
        // Both sizes share one epoch, so both are dropped together; otherwise the height would
        // pass as fresh after only the width was measured.
        prefWidth_ = prefHeight_ = -1.0f;
    }
    // A wrap width of 0 means no wrapping, so this is the width of the longest line as written.
    if (prefWidth_ < 0.0f) prefWidth_ = Measure(plainText(), fontSize_, 0.0f, fontStyle_, lineSpacing_).x;
    return prefWidth_;
}

float Text::preferredHeight() const {
    const RectTransform* r = rectTransform();
    const float wrapWidth = wrap() && r ? r->rect().width : 0.0f;
    if (prefEpoch_ != UiSystem::layoutEpoch()) {
        prefEpoch_ = UiSystem::layoutEpoch();
        prefWidth_ = prefHeight_ = -1.0f;
    }
    // The height also depends on the width it was wrapped to, which can change without any setter
    // here being called.
    if (prefHeight_ < 0.0f || prefHeightWrap_ != wrapWidth) {
        prefHeight_ = Measure(plainText(), fontSize_, wrapWidth, fontStyle_, lineSpacing_).y;
        prefHeightWrap_ = wrapWidth;
    }
    return prefHeight_;
}

}  // namespace mm::ui
