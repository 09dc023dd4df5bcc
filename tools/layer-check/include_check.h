// include_check.h -- finds the #include lines that run against the layer table.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/layer-check/layer_table.h"

namespace LayerCheck {

struct Violation {
    std::string file;  // root-relative
    int line = 0;      // 1-based
    std::string from;  // the including file's folder ("model", "tests/screens")
    std::string to;    // the folder it may not use ("screens", "engine/scene")

    // "model/a.h:3: model may not include screens"
    std::string ToString() const;
};

// The rule for one include: `file` and `target` are root-relative paths. Files of a suite
// (tests/, bench/) stand for the folder they mirror. Paths in no listed folder are not judged.
std::optional<Violation> CheckInclude(const LayerTable& table, std::string_view file, int line,
                                      std::string_view target);

// Every quoted #include of every C++ file below the table's top folders, tests/ and bench/,
// in path order. A quoted name is looked up beside its file first, then from the root.
std::vector<Violation> CheckTree(const std::filesystem::path& root, const LayerTable& table);

}  // namespace LayerCheck
