// savetool -- for support and modding:
//   savetool dump FILE       prints a save file (or a cloud JSON document) as one line of JSON
//                            in the cloud copy's form plus activeBoosters
//   savetool write JSON OUT  writes a save file from such JSON
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "save_tool.h"

int main(int argc, char** argv) {
    CLI::App app{"Reads and writes Bounce Bastion save files."};
    app.require_subcommand(1);

    std::string dumpFile;
    CLI::App* dump = app.add_subcommand("dump", "Print a save file or cloud document as JSON");
    dump->add_option("FILE", dumpFile, "gamesave.save or a cloud JSON document")->required();

    std::string jsonFile;
    std::string outFile;
    CLI::App* write = app.add_subcommand("write", "Write a save file from JSON");
    write->add_option("JSON", jsonFile, "JSON as printed by dump")->required();
    write->add_option("OUT", outFile, "the save file to write")->required();

    CLI11_PARSE(app, argc, argv);

    if (dump->parsed()) {
        SaveTool::DumpResult result = SaveTool::Dump(dumpFile);
        if (!result.error.empty()) {
            std::fprintf(stderr, "savetool: %s\n", result.error.c_str());
            return 1;
        }
        std::printf("%s\n", result.json.c_str());
        return 0;
    }
    if (auto error = SaveTool::Write(jsonFile, outFile)) {
        std::fprintf(stderr, "savetool: %s\n", error->c_str());
        return 1;
    }
    return 0;
}
