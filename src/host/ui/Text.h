#pragma once
// A UTF-8 string drawn in the widget's rectangle: font size (canvas units), colour, alignment, wrapping and
// optional best fit. Sizes are measured by a replaceable measurer: the renderer installs one backed by the
// real font; the default estimates (half an em for narrow glyphs, a full em for CJK and other wide ones).

#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "host/ui/Graphic.h"
#include "host/ui/TextAnchor.h"

namespace mm::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };

class Text final : public Graphic {
public:
    // Size of `text` at `fontSize` (canvas units); wrapWidth > 0 breaks lines at that width.
    using Measurer = std::function<glm::vec2(std::string_view text, float fontSize, float wrapWidth,
                                             FontStyle style, float lineSpacing)>;

    Text() : Graphic(GraphicKind::Text) {}

    // --- content ---
    const std::string& text() const { return text_; }
    void SetText(std::string s);
    // With rich text on, the markup of RichText.h (colour, italics, bold) is drawn, not shown; off by default.
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    // The text as drawn and measured: without its markup when rich text is on, else text().
    const std::string& plainText() const { return richText_ ? plain_ : text_; }

    // --- look ---
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    // Font asset name; empty is the default font (Noto Sans CJK).
    const std::string& font() const { return font_; }
    void SetFont(std::string name) { font_ = std::move(name); }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    // Line height as a multiple of the font's normal line height.
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    HorizontalWrap horizontalOverflow() const { return hWrap_; }
    void SetHorizontalOverflow(HorizontalWrap w);
    VerticalWrap verticalOverflow() const { return vWrap_; }
    void SetVerticalOverflow(VerticalWrap w) { vWrap_ = w; }
    bool wrap() const { return hWrap_ == HorizontalWrap::Wrap; }

    // --- best fit ---
    // With best fit the largest size in [minSize, maxSize] whose text fits the rectangle is drawn.
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool on, float minSize = 10.0f, float maxSize = 40.0f);
    float bestFitMinSize() const { return minSize_; }
    float bestFitMaxSize() const { return maxSize_; }
    // The size drawn: fontSize(), or the best fit for the current rectangle.
    float resolvedFontSize() const;

    // --- measuring ---
    // Size of the whole text on one line per paragraph (no wrap) at fontSize().
    float preferredWidth() const;
    // Height of the text wrapped at the rectangle's width (when wrapping) at fontSize().
    float preferredHeight() const;
    static glm::vec2 Measure(std::string_view text, float fontSize, float wrapWidth,
                             FontStyle style = FontStyle::Normal, float lineSpacing = 1.0f);
    static void SetMeasurer(Measurer m);
    // Line height in canvas units for a font size (the default measurer's; the renderer's font agrees
    // closely).
    static constexpr float LineHeightPerEm = 1.2f;

private:
    std::string text_;
    // text_ without markup, kept while rich text is on.
    std::string plain_;
    bool richText_ = false;
    std::string font_;
    float fontSize_ = 24.0f;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    HorizontalWrap hWrap_ = HorizontalWrap::Wrap;
    VerticalWrap vWrap_ = VerticalWrap::Truncate;
    bool bestFit_ = false;
    float minSize_ = 10.0f;
    float maxSize_ = 40.0f;
    // Best-fit cache.
    mutable float fitSize_ = -1.0f;
    mutable unsigned fitRectVersion_ = 0;
    mutable unsigned fitEpoch_ = 0;
    // Preferred-size cache (the width at fontSize, and the height for one wrap width).
    mutable float prefWidth_ = -1.0f;
    mutable float prefHeight_ = -1.0f;
    mutable float prefHeightWrap_ = 0.0f;
    mutable unsigned prefEpoch_ = 0;
};

}  // namespace mm::ui
