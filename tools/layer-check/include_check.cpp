// include_check.cpp -- scanning the tree's includes against the layer table.
#include "tools/layer-check/include_check.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <string_view>

namespace LayerCheck {

namespace {

// The name in `#include "name"` (spaces allowed around '#' and 'include'); none for any other
// line. Hand-written: g++ 12's <regex> trips its own uninitialised-use warning under the
// sanitizers.
std::optional<std::string> QuotedInclude(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#')
        return std::nullopt;
    i = line.find_first_not_of(" \t", i + 1);
    constexpr std::string_view kWord = "include";
    // A line that ends inside the word, such as "#inc", also compares unequal and is dropped here.
    if (i == std::string::npos || line.compare(i, kWord.size(), kWord) != 0)
        return std::nullopt;
    // A name in angle brackets or a macro fails the quote test, so such includes are not judged.
    i = line.find_first_not_of(" \t", i + kWord.size());
    if (i == std::string::npos || line[i] != '"')
        return std::nullopt;
    const std::size_t end = line.find('"', i + 1);
    if (end == std::string::npos || end == i + 1)
        return std::nullopt;
    // For `#include "a/b.h"` the quotes are at 9 and 15, so this takes 5 characters from 10:
    // "a/b.h".
    return line.substr(i + 1, end - i - 1);
}

}  // namespace

namespace fs = std::filesystem;

std::string Violation::ToString() const {
    return file + ":" + std::to_string(line) + ": " + from + " may not include " + to;
}

namespace {

bool IsSuitePath(std::string_view path) {
    return IsUnder(path, "tests") || IsUnder(path, "bench");
}

// "tests/model/x.cpp" -> "model/x.cpp"; other paths unchanged.
std::string_view Mirrored(std::string_view path) {
    if (!IsSuitePath(path))
        return path;
    // A bare "tests" mirrors nothing; the empty path it gives lies in no listed folder.
    const auto slash = path.find('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
}

std::string SuiteOf(std::string_view path) {
    return std::string(path.substr(0, path.find('/')));
}

// "model/a.h" gives "model"; a path without a slash comes back whole, so a violation still has a
// folder to name.
std::string Directory(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(0, slash));
}

}  // namespace

// Maps both paths to their layers and compares ranks. With model at rank 0 and screens at rank 1,
// model/a.cpp may not include screens/x.h, while the reverse passes unless an `only` list forbids
// it.
std::optional<Violation> CheckInclude(const LayerTable& table, std::string_view file, int line,
                                      std::string_view target) {
    const bool suite = IsSuitePath(file);
    const Layer* from = table.FolderOf(Mirrored(file));
    if (!from)
        return std::nullopt;
    const std::string fromName = suite ? SuiteOf(file) + "/" + from->folder : from->folder;
    auto violation = [&](std::string to) {
        return Violation{std::string(file), line, fromName, std::move(to)};
    };

    // Has to come before the lookup of the target: Mirrored would turn "tests/model/x.h" into
    // "model/x.h", and the include would be judged as one of model.
    if (IsSuitePath(target) && !suite)
        return violation(SuiteOf(target));
    const Layer* to = table.FolderOf(Mirrored(target));
    // Both pointers lead into the same table.layers, so equal addresses mean the same folder.
    // Siblings differ and go on to the rank test.
    if (!to || to == from)
        return std::nullopt;

    if (suite) {
        // A suite may use what it tests and everything below; a reach line lifts the ceiling.
        const Layer* ceiling = table.ReachOf(Directory(file));
        // A reach to a lower rank than the suite's own folder is ignored, so a reach line never
        // narrows what the suite may use.
        if (!ceiling || ceiling->rank < from->rank)
            ceiling = from;
        // Siblings of the ceiling stay out: with a ceiling "app" at rank 4, ranks 0 to 3 and "app"
        // itself pass, but another folder at rank 4 does not.
        if (to->rank < ceiling->rank || to == ceiling)
            return std::nullopt;
        return violation(to->folder);
    }
    // Equal rank counts as a violation too, which keeps siblings from including each other.
    if (to->rank >= from->rank)
        return violation(to->folder);
    // Prefixes are matched against the target's path, not its layer, so they can name a subfolder.
    // Only lower layers get this far, so `only` narrows the choice and cannot open a higher layer.
    if (!from->only.empty() &&
        std::none_of(from->only.begin(), from->only.end(),
                     [&](const std::string& prefix) { return IsUnder(target, prefix); }))
        return violation(Directory(target));
    return std::nullopt;
}

std::vector<Violation> CheckTree(const fs::path& root, const LayerTable& table) {
    // A set, so that "app" is walked once even when several listed folders lie below it; a second
    // walk would repeat its violations.
    std::set<std::string> tops{"tests", "bench"};
    for (const Layer& layer : table.layers)
        tops.insert(layer.folder.substr(0, layer.folder.find('/')));

    std::vector<fs::path> files;
    for (const std::string& top : tops) {
        if (!fs::is_directory(root / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() &&
                (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl"))
                files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting keeps the report stable from run to run.
    std::sort(files.begin(), files.end());

    std::vector<Violation> found;
    for (const fs::path& path : files) {
        const std::string file = path.lexically_relative(root).generic_string();
        std::ifstream in(path);
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            const std::optional<std::string> name = QuotedInclude(text);
            if (!name)
                continue;
            // With root ".", "../engine/x.h" named in model/a.cpp becomes "engine/x.h" if that
            // file exists. Without the normalising, the ".." would hide the folder from the prefix
            // match.
            const fs::path beside = path.parent_path() / *name;
            const std::string target =
                fs::exists(beside)
                    ? beside.lexically_normal().lexically_relative(root).generic_string()
                    : fs::path(*name).lexically_normal().generic_string();
            if (auto v = CheckInclude(table, file, number, target))
                found.push_back(std::move(*v));
        }
    }
    return found;
}

}  // namespace LayerCheck
