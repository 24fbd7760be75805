/*
 * Finds the font files for regular and bold text and hands out opened SDL_ttf fonts by style and
 * pixel size, from a list kept in order of last use. The first request starts SDL_ttf and settles
 * the files: a file set by the program wins, then the MINIMART_FONT variable, then fontconfig.
 * That outcome, good or bad, is remembered until Shutdown, after which the next request starts
 * again.
 */
#include "host/render/text/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>

#include "host/Log.h"

namespace mm::render {

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    Shutdown();
}

// The open fonts are keyed by style and size, not by file, so they must be closed before the file
// changes.
void FontLibrary::SetFontFile(const std::string& path, int faceIndex) {
    Shutdown();
    regular_ = bold_ = FaceFile{path, faceIndex};
    overridden_ = true;
}

bool FontLibrary::Lookup(bool bold, FaceFile& out) {
    // The process-wide configuration, loaded once by FcInit.
    if (!FcInit()) return false;
    FcConfig* config = FcConfigGetCurrent();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(DefaultFamily));
    bool found = false;
    if (pattern) {
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        // Fontconfig needs both substitutions before matching: the first applies the configured
        // rules, the second fills in what the pattern still lacks.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // This gives the nearest font, perhaps of another family, so a match alone does not mean
        // the default family is installed.
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                // The string belongs to the match, so it is used before the pattern is destroyed.
                out = FaceFile{reinterpret_cast<const char*>(file), index};
                found = true;
                FcChar8* family = nullptr;
                if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family &&
                    std::string(reinterpret_cast<const char*>(family)).find("CJK") == std::string::npos)
                    Log::Warning(std::string("fonts: ") + DefaultFamily + " not installed, using " +
                                 reinterpret_cast<const char*>(family) + "; Chinese text may not show");
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    return found;
}

bool FontLibrary::Ensure() {
    if (tried_) return available_;
    // Set before anything can fail, so a failure is logged once and later calls just return false.
    tried_ = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("fonts: SDL2_ttf does not start: ") + TTF_GetError());
        return false;
    }
    ttfStarted_ = true;
    if (!overridden_) {
        if (const char* env = std::getenv("MINIMART_FONT"); env && *env) {
            regular_ = bold_ = FaceFile{env, 0};
        } else if (!Lookup(false, regular_)) {
            Log::Error(std::string("fonts: fontconfig finds no font for ") + DefaultFamily);
            return false;
        } else if (!Lookup(true, bold_)) {
            bold_ = regular_;
        }
    }
    TTF_Font* probe = TTF_OpenFontIndex(regular_.path.c_str(), 16, regular_.index);
    if (!probe) {
        Log::Error("fonts: cannot open " + regular_.path + ": " + TTF_GetError());
        return false;
    }
    TTF_CloseFont(probe);
    available_ = true;
    return true;
}

// The pointer stays owned by the library: a later call may evict and close it, so don't keep it
// across calls.
TTF_Font* FontLibrary::Get(ui::FontStyle style, int pixelSize) {
    if (!Ensure()) return nullptr;
    // Clamped before the search, so all sizes beyond a limit share one entry.
    pixelSize = std::clamp(pixelSize, MinPixelSize, MaxPixelSize);
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->style != style || it->size != pixelSize) continue;
        if (it != open_.begin()) open_.splice(open_.begin(), open_, it);
        return open_.front().font;
    }
    const bool bold = style == ui::FontStyle::Bold || style == ui::FontStyle::BoldAndItalic;
    const bool italic = style == ui::FontStyle::Italic || style == ui::FontStyle::BoldAndItalic;
    const FaceFile& face = bold ? bold_ : regular_;
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!font) {
        Log::Error("fonts: cannot open " + face.path + ": " + TTF_GetError());
        return nullptr;
    }
    int ttfStyle = TTF_STYLE_NORMAL;
    if (italic) ttfStyle |= TTF_STYLE_ITALIC;
    // Bold is synthesised only when both weights share one face, as with MINIMART_FONT; a real
    // bold face would otherwise be thickened twice.
    if (bold && face.path == regular_.path && face.index == regular_.index) ttfStyle |= TTF_STYLE_BOLD;
    TTF_SetFontStyle(font, ttfStyle);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_.push_front({style, pixelSize, font});
    // The front is the latest used, so the back goes first.
    while (open_.size() > MaxOpenFonts) {
        TTF_CloseFont(open_.back().font);
        open_.pop_back();
    }
    return font;
}

void FontLibrary::Shutdown() {
    for (OpenFont& f : open_)
        TTF_CloseFont(f.font);
    open_.clear();
    if (ttfStarted_ && TTF_WasInit()) TTF_Quit();
    ttfStarted_ = false;
    tried_ = false;
    available_ = false;
}

}  // namespace mm::render
