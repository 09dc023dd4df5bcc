// font_library.h -- fonts found by family name through fontconfig and opened once
// per pixel size. "DejaVu Sans" (regular and bold) is the default and the fallback.
#pragma once

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

constexpr const char* kDefaultFontFamily = "DejaVu Sans";

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font file fontconfig picks for a family; unknown families fall back to the
    // default. Empty when no font is installed at all.
    std::string ResolveFile(const std::string& family, bool bold);
    // The opened font, or nullptr (logged once) when it cannot be opened.
    TTF_Font* Get(const std::string& family, bool bold, int pixelSize);

private:
    std::map<std::pair<std::string, bool>, std::string> _files;
    std::map<std::tuple<std::string, int>, TTF_Font*> _fonts;
    bool _ttfReady = false;
};

}  // namespace engine
