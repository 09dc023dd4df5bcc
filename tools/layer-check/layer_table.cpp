// layer_table.cpp -- parsing layers.txt.
#include "tools/layer-check/layer_table.h"

#include <sstream>

namespace LayerCheck {

// Turns the text of the layer table into ranked folders and answers lookups by path. Parsing keeps
// the lines that hold words, counts the folder lines to find the top rank, then hands out ranks
// downwards. Reach lines wait until the folders are known, and the first mistake found ends
// parsing with an error that names its line. Path lookups rest on the test here, which matches
// whole segments, so "app" holds "app/shell" but not "apple"; the longest match wins.
bool IsUnder(std::string_view path, std::string_view prefix) {
    if (path.size() < prefix.size() || path.substr(0, prefix.size()) != prefix)
        return false;
    return path.size() == prefix.size() || path[prefix.size()] == '/';
}

// The result points into `layers`, so it is valid only while the table lives and that vector is
// not changed.
const Layer* LayerTable::FolderOf(std::string_view path) const {
    const Layer* best = nullptr;
    for (const Layer& layer : layers) {
        if (IsUnder(path, layer.folder) && (!best || layer.folder.size() > best->folder.size()))
            best = &layer;
    }
    return best;
}

const Layer* LayerTable::Find(std::string_view folder) const {
    for (const Layer& layer : layers) {
        if (layer.folder == folder)
            return &layer;
    }
    return nullptr;
}

const Layer* LayerTable::ReachOf(std::string_view suitePath) const {
    const Reach* best = nullptr;
    for (const Reach& reach : reaches) {
        if (IsUnder(suitePath, reach.suite) && (!best || reach.suite.size() > best->suite.size()))
            best = &reach;
    }
    // Null means that no reach line covers the suite. In a parsed table Find succeeds here, as
    // ParseLayerTable refuses a reach through an unlisted folder.
    return best ? Find(best->through) : nullptr;
}

namespace {

bool IsSuite(std::string_view word) {
    return IsUnder(word, "tests") || IsUnder(word, "bench");
}

}  // namespace

ParseResult ParseLayerTable(std::string_view text, std::string_view fileName) {
    struct Line {
        int number;
        std::vector<std::string> words;
    };
    std::vector<Line> lines;
    std::istringstream in{std::string(text)};
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        if (const auto hash = raw.find('#'); hash != std::string::npos)
            raw.erase(hash);
        std::istringstream words(raw);
        Line line{number, {}};
        for (std::string w; words >> w;)
            line.words.push_back(w);
        // Blank and comment-only lines are dropped, so words.front() is valid below; the stored
        // number still counts them, so errors point at the right line.
        if (!line.words.empty())
            lines.push_back(std::move(line));
    }

    auto fail = [&](int number, const std::string& why) {
        return ParseResult{std::nullopt,
                           std::string(fileName) + ":" + std::to_string(number) + ": " + why};
    };

    LayerTable table;
    std::vector<std::pair<int, Reach>> reaches;
    int layerLines = 0;
    for (const Line& line : lines)
        layerLines += IsSuite(line.words.front()) ? 0 : 1;
    // Starts one above the top rank and drops once per folder line, not per folder: three lines
    // get 2, 1 and 0.
    int rank = layerLines;
    for (const Line& line : lines) {
        const auto& w = line.words;
        if (IsSuite(w.front())) {
            if (w.size() != 3 || w[1] != "through")
                return fail(line.number, "a suite line reads \"tests/<folder> through <folder>\"");
            // Held back with its line number, because the folder it names may be listed further
            // down.
            reaches.push_back({line.number, Reach{w[0], w[2]}});
            continue;
        }
        --rank;
        std::vector<std::string> folders;
        std::vector<std::string> only;
        bool inOnly = false;
        for (const std::string& word : w) {
            if (word == "only") {
                if (inOnly || folders.empty())
                    return fail(line.number, "\"only\" follows the line's folders, once");
                inOnly = true;
            } else if (word.back() == '/' || word.front() == '/') {
                return fail(line.number, "write \"" + word + "\" without leading or trailing '/'");
            } else {
                (inOnly ? only : folders).push_back(word);
            }
        }
        if (inOnly && only.empty())
            return fail(line.number, "\"only\" needs at least one folder after it");
        for (const std::string& folder : folders) {
            // Folders are added one by one, so this catches a repeat on the same line as well as
            // on an earlier one.
            if (table.Find(folder))
                return fail(line.number, "\"" + folder + "\" is listed twice");
            table.layers.push_back(Layer{folder, rank, only});
        }
    }
    for (auto& [number, reach] : reaches) {
        if (!table.Find(reach.through))
            return fail(number, "\"" + reach.through + "\" is not a listed folder");
        table.reaches.push_back(std::move(reach));
    }
    return ParseResult{std::move(table), {}};
}

}  // namespace LayerCheck
