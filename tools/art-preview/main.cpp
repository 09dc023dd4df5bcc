// main.cpp -- art-preview: every SVG of the art folder (and the listed composites) on one
// labelled PNG, so the art can be reviewed without running the game.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/cli/command_line.h"
#include "tools/art-preview/composite_list.h"
#include "tools/art-preview/contact_sheet.h"

namespace fs = std::filesystem;
using art_preview::SheetEntry;

namespace {

// SDL2_ttf needs a file; ask fontconfig where the caption family lives.
fs::path FindFont(const std::string& family) {
    // Stays empty when nothing is found. The font then fails to open, and the sheet is made
    // without captions and with a problem listed.
    fs::path result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern == nullptr) {
        return result;
    }
    // fontconfig expects both substitutions on the pattern before a match is asked for; they apply
    // the configured rules and fill in what the pattern leaves open. The match is the closest
    // font, so a family that is not installed can still yield a file.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to `match`, so it is copied into the path before the match is
        // destroyed.
        result = reinterpret_cast<const char*>(file);
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

bool Wanted(const std::string& name, const std::vector<std::string>& filters) {
    // No filter keeps everything. Otherwise one filter found anywhere in the name is enough, and
    // case matters: "boss" keeps "enemy_boss" but not "Boss".
    if (filters.empty()) {
        return true;
    }
    return std::any_of(filters.begin(), filters.end(),
                       [&](const std::string& f) { return name.find(f) != std::string::npos; });
}

}  // namespace

int main(int argc, char** argv) {
    engine::cli::CommandLine app{
        "Rasterises every SVG of the art folder into a labelled contact sheet PNG."};
    fs::path artDir = "assets/art";
    fs::path out = "art_contact_sheet.png";
    fs::path compositesFile;
    std::vector<std::string> filters;
    art_preview::SheetOptions options;
    std::string fontFamily = "DejaVu Sans:bold";
    bool compositesOnly = false;
    app.AddOption("--art", artDir, "folder of SVG files").ExistingDirectory();
    app.AddOption("-o,--out", out, "PNG file to write");
    app.AddOption("--composites", compositesFile,
                  "file of stacked previews: 'name WxH: asset[#RRGGBB][@dx,dy][*scale] ...'")
        .ExistingFile();
    app.AddFlag("--composites-only", compositesOnly, "draw only the composites");
    app.AddOption("--only", filters, "keep assets whose name contains any of these");
    app.AddOption("--cell", options.cell, "size of one cell in pixels").Range(32, 1024);
    app.AddOption("--columns", options.columns, "cells per row").Range(1, 64);
    app.AddOption("--font", fontFamily, "caption font family (fontconfig pattern)");
    app.AddOption("--title", options.title, "heading of the sheet");
    if (auto exit = app.Parse(argc, argv))
        return *exit;

    std::vector<SheetEntry> entries;
    std::vector<std::string> problems;
    if (!compositesOnly) {
        std::vector<fs::path> files;
        // Looks at the folder itself, not at its subfolders.
        for (const fs::directory_entry& e : fs::directory_iterator(artDir)) {
            if (e.is_regular_file() && e.path().extension() == ".svg" &&
                Wanted(e.path().stem().string(), filters)) {
                files.push_back(e.path());
            }
        }
        // Directory order is unspecified. Sorting makes the sheet repeatable and puts names like
        // enemy_boss and enemy_normal side by side, which the section headings rely on.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            const std::string stem = f.stem().string();
            SheetEntry e;
            // "enemy_boss" goes to section "enemy"; a name without an underscore forms its own
            // section, since substr then takes the whole stem.
            e.section = stem.substr(0, stem.find('_'));
            e.label = stem;
            e.composite.name = stem;
            art_preview::CompositeLayer layer;
            layer.asset = stem;
            e.composite.layers.push_back(layer);
            // A single sprite's canvas is its own size; the sheet reads it while drawing.
            SDL_Surface* s = IMG_Load(f.c_str());
            if (s != nullptr) {
                // With the canvas equal to the sprite, the fit scale makes its longer side fill
                // the cell: 100 x 50 in a 200 pixel cell is drawn at 200 x 100.
                e.composite.width = static_cast<float>(s->w);
                e.composite.height = static_cast<float>(s->h);
                SDL_FreeSurface(s);
            } else {
                // Any non-zero size will do here; it keeps the division in DrawComposite valid.
                // That function loads the sprite itself and reports the failure.
                e.composite.width = e.composite.height = 1.0f;
            }
            entries.push_back(std::move(e));
        }
    }
    if (!compositesFile.empty()) {
        std::ifstream in(compositesFile);
        std::ostringstream text;
        text << in.rdbuf();
        // Malformed lines land in the same problem list as the drawing errors. The loop keeps the
        // returned vector alive, so its elements can be moved from.
        for (art_preview::Composite& c : art_preview::ParseComposites(text.str(), problems)) {
            if (!Wanted(c.name, filters)) {
                continue;
            }
            SheetEntry e;
            e.section = "composites";
            e.label = c.name;
            // Label and detail are read before the move below empties `c`.
            e.detail = std::to_string(c.layers.size()) + " layers";
            e.composite = std::move(c);
            entries.push_back(std::move(e));
        }
    }
    // Done after both sources are collected, so that the count is complete.
    if (options.title.empty()) {
        options.title = "Bounce Bastion art: " + std::to_string(entries.size()) + " entries";
    }

    // SDL_ttf must be running before RenderContactSheet opens its fonts.
    if (TTF_Init() != 0) {
        std::cerr << "art-preview: SDL_ttf: " << TTF_GetError() << "\n";
        return 1;
    }
    options.fontPath = FindFont(fontFamily);
    const bool ok = art_preview::RenderContactSheet(artDir, entries, options, out, problems);
    TTF_Quit();
    // Printed on success too, because a finished sheet can still have broken sprites or lines.
    for (const std::string& p : problems) {
        std::cerr << "art-preview: " << p << "\n";
    }
    if (!ok) {
        return 1;
    }
    std::cout << "art-preview: " << entries.size() << " entries -> " << out.string() << "\n";
    // Exit code 0 means a sheet without problems, 2 a sheet that was written but has problems, and
    // 1 that no sheet was saved or SDL_ttf did not start.
    return problems.empty() ? 0 : 2;
}
