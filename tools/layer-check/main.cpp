// layer-check -- fails when a source file includes a folder above its own layer.
//   layer-check [ROOT] [--table FILE]   ROOT defaults to ".", FILE to
//   ROOT/tools/layer-check/layers.txt
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/layer-check/include_check.h"
#include "tools/layer-check/layer_table.h"

// Reads the layer table, lets CheckTree scan the root, then prints the violations to stdout and
// their count to stderr. The default table path depends on the root, so it is settled only after
// the arguments are read. Exit code 1 means violations were found, while 2 means the arguments or
// the table could not be used, so a caller can tell a broken setup from a broken rule.
int main(int argc, char** argv) {
    std::filesystem::path root = ".";
    std::filesystem::path tableFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A --table without a value after it fails this test and ends in the usage message.
        if (arg == "--table" && i + 1 < argc) {
            tableFile = argv[++i];
        } else if (!arg.empty() && arg[0] != '-') {
            root = arg;
        } else {
            std::fprintf(stderr, "usage: layer-check [ROOT] [--table FILE]\n");
            return 2;
        }
    }
    if (tableFile.empty())
        tableFile = root / "tools" / "layer-check" / "layers.txt";

    std::ifstream in(tableFile);
    if (!in) {
        std::fprintf(stderr, "layer-check: cannot read %s\n", tableFile.string().c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    const LayerCheck::ParseResult parsed =
        LayerCheck::ParseLayerTable(text.str(), tableFile.filename().string());
    if (!parsed.table) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }

    const auto violations = LayerCheck::CheckTree(root, *parsed.table);
    for (const auto& v : violations)
        std::printf("%s\n", v.ToString().c_str());
    if (!violations.empty()) {
        std::fprintf(stderr, "layer-check: %zu include(s) against %s\n", violations.size(),
                     tableFile.string().c_str());
        return 1;
    }
    return 0;
}
