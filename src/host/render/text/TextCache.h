#pragma once
// Rasterised texts, kept while they are drawn: asking again for a text with the same string, size, style,
// wrap, spacing, alignment and line limit costs a hash lookup and no rasterisation. Colour is not part of
// the key (the image is coverage only; the widget's colour tints it). Entries not asked for during
// EvictAfterFrames frames are dropped at EndFrame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/ui/Text.h"

namespace mm::render {

struct TextRequest {
    std::string text;
    int pixelSize = 24;
    ui::FontStyle style = ui::FontStyle::Normal;
    // Wrap width in ems (0 or less: no wrapping).
    float wrapEms = 0.0f;
    float lineSpacing = 1.0f;
    // 0 left, 1 centre, 2 right: where shorter lines sit inside the block.
    int horizontalAlign = 0;
    // At most this many lines are kept (0: all).
    int maxLines = 0;
};

struct TextImage {
    int width = 0;
    int height = 0;
    // Coverage, one byte per pixel, rows from the top.
    std::vector<std::uint8_t> alpha;
    int lineCount = 0;
    // Height of one line and the empty margin above the first line (and below the last), pixels.
    float lineHeight = 0.0f;
    float padding = 0.0f;
    // The texture the GL side made of it (0 until uploaded).
    std::uint32_t texture = 0;
    long lastUsedFrame = 0;
};

class TextCache {
public:
    static constexpr long EvictAfterFrames = 120;
    // Empty space kept above the first and below the last line for accents and descenders, in ems.
    static constexpr float PaddingEms = 0.15f;
    // Where the baseline sits below the middle of its line, in ems.
    static constexpr float BaselineBelowMiddleEms = 0.36f;

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The image of a text, rasterised on first request; nullptr when the fonts are unavailable or the text
    // is empty.
    const TextImage* Get(const TextRequest& request);
    // Drops entries that were not asked for lately.
    void EndFrame();
    void Clear();

    std::size_t size() const { return entries_.size(); }
    // How many texts were rasterised since creation.
    long rasterizations() const { return rasterizations_; }
    // Called with each entry before it is dropped (the GL side frees its texture).
    void SetReleaseHook(std::function<void(TextImage&)> hook) { release_ = std::move(hook); }
    // Lets the GL side store the texture it made.
    static void SetTexture(const TextImage& image, std::uint32_t texture) {
        const_cast<TextImage&>(image).texture = texture;
    }

private:
    struct Key {
        std::string text;
        int pixelSize;
        int style;
        int wrapMilli;
        int spacingMilli;
        int align;
        int maxLines;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unique_ptr<TextImage> Rasterize(const TextRequest& request);

    std::unordered_map<Key, std::unique_ptr<TextImage>, KeyHash> entries_;
    Key probe_{};
    std::function<void(TextImage&)> release_;
    long frame_ = 0;
    long rasterizations_ = 0;
};

}  // namespace mm::render
