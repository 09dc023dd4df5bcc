// include_check.cpp -- scanning the tree's includes against the layer table.
#include "tools/layer-check/include_check.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace LayerCheck {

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
    const auto slash = path.find('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
}

std::string SuiteOf(std::string_view path) {
    return std::string(path.substr(0, path.find('/')));
}

std::string Directory(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(0, slash));
}

}  // namespace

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

    if (IsSuitePath(target) && !suite)
        return violation(SuiteOf(target));
    const Layer* to = table.FolderOf(Mirrored(target));
    if (!to || to == from)
        return std::nullopt;

    if (suite) {
        // A suite may use what it tests and everything below; a reach line lifts the ceiling.
        const Layer* ceiling = table.ReachOf(Directory(file));
        if (!ceiling || ceiling->rank < from->rank)
            ceiling = from;
        if (to->rank < ceiling->rank || to == ceiling)
            return std::nullopt;
        return violation(to->folder);
    }
    if (to->rank >= from->rank)
        return violation(to->folder);
    if (!from->only.empty() &&
        std::none_of(from->only.begin(), from->only.end(),
                     [&](const std::string& prefix) { return IsUnder(target, prefix); }))
        return violation(Directory(target));
    return std::nullopt;
}

std::vector<Violation> CheckTree(const fs::path& root, const LayerTable& table) {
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
    std::sort(files.begin(), files.end());

    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Violation> found;
    for (const fs::path& path : files) {
        const std::string file = path.lexically_relative(root).generic_string();
        std::ifstream in(path);
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            std::smatch m;
            if (!std::regex_search(text, m, kInclude))
                continue;
            const fs::path beside = path.parent_path() / m[1].str();
            const std::string target =
                fs::exists(beside)
                    ? beside.lexically_normal().lexically_relative(root).generic_string()
                    : fs::path(m[1].str()).lexically_normal().generic_string();
            if (auto v = CheckInclude(table, file, number, target))
                found.push_back(std::move(*v));
        }
    }
    return found;
}

}  // namespace LayerCheck
