// layer_table.h -- the allowed order of the source folders, read from layers.txt.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace LayerCheck {

// One listed folder. Folders on one line share a rank (siblings); a higher line has a higher
// rank. `only`, when not empty, names the path prefixes the folder may use below it.
struct Layer {
    std::string folder;  // "model", "app/shell": a path prefix from the repository root
    int rank = 0;        // 0 is the bottom line
    std::vector<std::string> only;
};

// A test or benchmark suite allowed to drive its folder through a higher one.
struct Reach {
    std::string suite;    // "tests/screens"
    std::string through;  // "app": the suite may include up to this folder's layer
};

struct LayerTable {
    std::vector<Layer> layers;
    std::vector<Reach> reaches;

    // The longest listed folder that holds `path` (root-relative, '/'-separated), if any.
    const Layer* FolderOf(std::string_view path) const;
    const Layer* Find(std::string_view folder) const;
    // The highest folder a suite file may include, if its suite has a reach line.
    const Layer* ReachOf(std::string_view suitePath) const;
};

struct ParseResult {
    std::optional<LayerTable> table;
    std::string error;  // "layers.txt:12: ..." when table is empty
};

// Lines hold folders, highest line first; '#' starts a comment. "only A B" after the folders
// limits what they use below them; "tests/X through F" is a reach line.
ParseResult ParseLayerTable(std::string_view text, std::string_view fileName);

// True when `path` is `prefix` or lies below it.
bool IsUnder(std::string_view path, std::string_view prefix);

}  // namespace LayerCheck
