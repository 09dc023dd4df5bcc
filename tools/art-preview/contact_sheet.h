// contact_sheet.h -- lays rasterised sprites out on a labelled grid and saves it as PNG.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/art-preview/composite_list.h"

namespace art_preview {

struct SheetEntry {
    std::string section;  // entries of one section share a heading row
    std::string label;    // first caption line (the asset name)
    std::string detail;   // second caption line (reference size, layer count)
    Composite composite;  // a single sprite is a composite of one layer
};

struct SheetOptions {
    int cell = 200;  // square drawing area of one entry, in sheet pixels
    int columns = 8;
    std::string title;  // heading of the whole sheet
    std::filesystem::path fontPath;
};

// Rasterises every entry from `artDir` and writes the sheet to `out`. Sprites that fail to
// load are drawn as a red cross and listed in `problems`; returns false only when the sheet
// itself could not be made or saved (with the reason in `problems`).
bool RenderContactSheet(const std::filesystem::path& artDir, const std::vector<SheetEntry>& entries,
                        const SheetOptions& options, const std::filesystem::path& out,
                        std::vector<std::string>& problems);

}  // namespace art_preview
