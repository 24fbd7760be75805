/*
 * Turns text requests into one-byte-per-pixel coverage images and keeps them between frames. Get
 * normalises a request into a key and looks it up; on a miss Rasterize has TextLayout break the
 * text, draws the lines with SDL2_ttf and merges them into one block. The frame counter ties Get
 * to EndFrame: Get stamps an entry with the current frame, EndFrame advances the count and evicts
 * entries whose stamp is too old. A pointer from Get therefore holds only until its entry is
 * evicted or Clear runs.
 */
#include "host/render/text/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "host/Log.h"
#include "host/render/text/FontLibrary.h"
#include "host/render/text/TextLayout.h"

namespace mm::render {
namespace {
constexpr float Milli = 1000.0f;
// Floats become whole thousandths so that keys compare and hash as integers; 1.25 gives 1250, and
// differences below half a thousandth usually share an entry.
int ToMilli(float v) {
    return static_cast<int>(std::lround(v * Milli));
}
}  // namespace

TextCache::TextCache() = default;

// Goes through Clear so the release hook still sees the remaining images; whatever the hook uses
// must outlive the cache.
TextCache::~TextCache() {
    Clear();
}

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    // These fields plus the text are the ones Key compares. A field added to Key belongs here too,
    // or keys differing only in it all collide.
    for (int v : {k.pixelSize, k.style, k.wrapMilli, k.spacingMilli, k.align, k.maxLines})
        h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

const TextImage* TextCache::Get(const TextRequest& request) {
    if (request.text.empty()) return nullptr;
    // Clamped before the key is built, so requests for 300 and 256 pixels share one entry.
    const int size = std::clamp(request.pixelSize, FontLibrary::MinPixelSize, FontLibrary::MaxPixelSize);
    // The lookup key is kept between calls: a text drawn again (every frame) costs no copy of its string.
    Key& key = probe_;
    key.text.assign(request.text);
    key.pixelSize = size;
    key.style = static_cast<int>(request.style);
    // Zero and negative widths both mean no wrapping and collapse to one key value.
    key.wrapMilli = request.wrapEms > 0.0f ? ToMilli(request.wrapEms) : 0;
    key.spacingMilli = ToMilli(request.lineSpacing);
    key.align = request.horizontalAlign;
    key.maxLines = std::max(request.maxLines, 0);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second->lastUsedFrame = frame_;
        return it->second.get();
    }
    TextRequest clamped = request;
    clamped.pixelSize = size;
    // A failed rasterisation is not stored, so the same request tries again on its next call.
    std::unique_ptr<TextImage> image = Rasterize(clamped);
    if (!image) return nullptr;
    image->lastUsedFrame = frame_;
    ++rasterizations_;
    // The key is copied because probe_ is reused by the next call. The image sits behind a
    // unique_ptr, so a rehash leaves pointers handed out earlier intact.
    auto [it, inserted] = entries_.emplace(key, std::move(image));
    return it->second.get();
}

std::unique_ptr<TextImage> TextCache::Rasterize(const TextRequest& request) {
    FontLibrary& fonts = FontLibrary::Get();
    TextLines lines = TextLayout::Break(request.text, request.style, request.wrapEms);
    if (lines.lines.empty()) return nullptr;
    // Cutting before rendering means that the dropped lines don't widen the block.
    if (request.maxLines > 0 && static_cast<int>(lines.lines.size()) > request.maxLines) {
        lines.lines.resize(static_cast<std::size_t>(request.maxLines));
    }
    TTF_Font* font = fonts.Get(request.style, request.pixelSize);
    if (!font) return nullptr;

    const float px = static_cast<float>(request.pixelSize);
    auto image = std::make_unique<TextImage>();
    image->lineCount = static_cast<int>(lines.lines.size());
    image->lineHeight = px * ui::Text::LineHeightPerEm * request.lineSpacing;
    // Rounded up to whole pixels: at 24 px, 0.15 em is 3.6, so the margin is 4.
    image->padding = std::ceil(px * PaddingEms);

    // Render every line first: the block is as wide as its widest line at this size.
    std::vector<SDL_Surface*> surfaces;
    // Starts at 1 so that a block of blank lines still gets a non-zero width.
    int width = 1;
    for (const std::string& line : lines.lines) {
        SDL_Surface* s = nullptr;
        if (!line.empty()) {
            s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) Log::Warning(std::string("text: cannot render a line: ") + TTF_GetError());
        }
        if (s) {
            // The copy loop below reads pixels as 32-bit words, which this format guarantees. The
            // source surface is freed whether or not the conversion succeeds.
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = converted;
        }
        if (s) width = std::max(width, s->w);
        // Blank and failed lines are stored as null, which keeps the index equal to the line
        // number used for vertical placement.
        surfaces.push_back(s);
    }
    image->width = width;
    image->height = static_cast<int>(std::ceil(image->lineHeight * image->lineCount + 2.0f * image->padding));
    image->alpha.assign(static_cast<std::size_t>(image->width) * image->height, 0);

    const int ascent = TTF_FontAscent(font);
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        SDL_Surface* s = surfaces[i];
        if (!s) continue;
        const float lineTop = image->padding + image->lineHeight * static_cast<float>(i);
        // With a 30 px line height, 24 px text and a margin of 4, the first baseline is 4 + 15 +
        // 8.64 = 27.64, rounded to 28; the surface's top row lies one font ascent above that.
        const float baseline = lineTop + image->lineHeight * 0.5f + px * BaselineBelowMiddleEms;
        const int top = static_cast<int>(std::lround(baseline)) - ascent;
        int left = 0;
        if (request.horizontalAlign == 1) left = (width - s->w) / 2;
        if (request.horizontalAlign == 2) left = width - s->w;
        SDL_LockSurface(s);
        const SDL_PixelFormat* f = s->format;
        for (int y = 0; y < s->h; ++y) {
            const int ty = top + y;
            // Tight line spacing can push glyph rows past the block's edge; those rows are
            // clipped.
            if (ty < 0 || ty >= image->height) continue;
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
            std::uint8_t* out = image->alpha.data() + static_cast<std::size_t>(ty) * image->width;
            for (int x = 0; x < s->w; ++x) {
                const int tx = left + x;
                if (tx < 0 || tx >= image->width) continue;
                const auto a = static_cast<std::uint8_t>((row[x] & f->Amask) >> f->Ashift);
                // Neighbouring lines may overlap, so the stronger coverage wins instead of the
                // later line erasing the earlier one.
                out[tx] = std::max(out[tx], a);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return image;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 0 survives while the counter is at most 120 and goes when it
        // reaches 121.
        if (frame_ - it->second->lastUsedFrame > EvictAfterFrames) {
            // The hook has to run before erase, which destroys the image and the texture id in it.
            if (release_) release_(*it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// The frame counter and the rasterisation count carry on; only the entries go.
void TextCache::Clear() {
    if (release_)
        for (auto& [key, image] : entries_)
            release_(*image);
    entries_.clear();
}

}  // namespace mm::render
