#pragma once
// The fonts texts are drawn with: Noto Sans CJK (Simplified Chinese first; Latin included), regular and
// bold, found through fontconfig, or a file set with SetFontFile / the MINIMART_FONT environment variable.
// Fonts are opened through SDL2_ttf per style and pixel size and kept open (a few sizes at most).

#include <list>
#include <string>

#include "host/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace mm::render {

class FontLibrary {
public:
    static FontLibrary& Get();
    ~FontLibrary();

    // Uses this font file (and face index inside a collection) for every style instead of the lookup.
    void SetFontFile(const std::string& path, int faceIndex = 0);
    // Starts SDL2_ttf and finds the font files; false (logged once) when no font can be opened.
    bool Ensure();
    bool available() const { return available_; }
    // The font of a style at a pixel size (em size); nullptr when unavailable.
    TTF_Font* Get(ui::FontStyle style, int pixelSize);
    // Closes every font and SDL2_ttf.
    void Shutdown();

    const std::string& regularFile() const { return regular_.path; }
    const std::string& boldFile() const { return bold_.path; }

    static constexpr int MinPixelSize = 4;
    static constexpr int MaxPixelSize = 256;
    static constexpr std::size_t MaxOpenFonts = 24;
    // The family asked from fontconfig.
    static constexpr const char* DefaultFamily = "Noto Sans CJK SC";

private:
    struct FaceFile {
        std::string path;
        int index = 0;
    };
    struct OpenFont {
        ui::FontStyle style;
        int size;
        TTF_Font* font;
    };
    static bool Lookup(bool bold, FaceFile& out);

    FaceFile regular_;
    FaceFile bold_;
    bool overridden_ = false;
    bool tried_ = false;
    bool available_ = false;
    bool ttfStarted_ = false;
    std::list<OpenFont> open_;  // most recently used first
};

}  // namespace mm::render
