// font_library.cpp -- fontconfig lookups and the SDL_ttf font cache.
#include "engine/render/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/core/log.h"

namespace engine {

namespace {

// Turns a family name and weight into a font file through fontconfig, then into an open SDL_ttf
// font, keeping the result of each step in a map. Get goes through ResolveFile, and failures are
// stored like successes, so a missing font is not searched for again on later calls. The library
// owns the fonts it hands out, and they stay valid only until its destructor runs.
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

std::string MatchWithFontconfig(const std::string& family, bool bold) {
    std::string pattern = family + (bold ? ":bold" : ":regular");
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (pat == nullptr)
        return {};
    // Both substitutions must come before the match: they apply the configured rules and fill in
    // what the pattern leaves unset.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string file;
    if (match != nullptr) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
            // The path belongs to the match, so it is copied before the pattern is destroyed.
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

}  // namespace

FontLibrary::FontLibrary() {
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady)
        Log::Error(std::string("FontLibrary: SDL_ttf failed: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts are closed before TTF_Quit; null entries are remembered failures.
    for (auto& [key, font] : _fonts) {
        if (font != nullptr)
            TTF_CloseFont(font);
    }
    if (_ttfReady)
        TTF_Quit();
}

std::string FontLibrary::ResolveFile(const std::string& family, bool bold) {
    auto key = std::make_pair(family.empty() ? std::string(kDefaultFontFamily) : family, bold);
    auto it = _files.find(key);
    if (it != _files.end())
        return it->second;
    std::string file = MatchWithFontconfig(key.first, bold);
    if (file.empty() && key.first != kDefaultFontFamily) {
        file = MatchWithFontconfig(kDefaultFontFamily, bold);
    }
    if (file.empty()) {
        Log::Error("FontLibrary: no font found for '" + key.first +
                   "' (install fonts-dejavu-core)");
    }
    _files.emplace(key, file);
    return file;
}

TTF_Font* FontLibrary::Get(const std::string& family, bool bold, int pixelSize) {
    if (!_ttfReady)
        return nullptr;
    std::string file = ResolveFile(family, bold);
    if (file.empty())
        return nullptr;
    pixelSize = std::max(kMinPixelSize, std::min(pixelSize, kMaxPixelSize));
    // Keyed by file and clamped size, so families resolving to the same file share a font, as do
    // requests for 600 and 512 pixels.
    auto key = std::make_tuple(file, pixelSize);
    auto it = _fonts.find(key);
    if (it != _fonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr) {
        Log::Error("FontLibrary: could not open '" + file + "': " + TTF_GetError());
    }
    _fonts.emplace(key, font);
    return font;
}

}  // namespace engine
