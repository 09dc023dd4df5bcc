// savetool -- for support and modding:
//   savetool dump FILE       prints a save file (or a cloud JSON document) as one line of JSON
//                            in the cloud copy's form plus activeBoosters
//   savetool write JSON OUT  writes a save file from such JSON
#include <cstdio>
#include <string>

#include "engine/cli/command_line.h"
#include "save_tool.h"

int main(int argc, char** argv) {
    engine::cli::CommandLine app{"Reads and writes Bounce Bastion save files."};
    app.RequireSubcommands(1);

    std::string dumpFile;
    engine::cli::CommandLine* dump =
        &app.AddSubcommand("dump", "Print a save file or cloud document as JSON");
    dump->AddOption("FILE", dumpFile, "gamesave.save or a cloud JSON document").Required();

    std::string jsonFile;
    std::string outFile;
    engine::cli::CommandLine* write = &app.AddSubcommand("write", "Write a save file from JSON");
    write->AddOption("JSON", jsonFile, "JSON as printed by dump").Required();
    write->AddOption("OUT", outFile, "the save file to write").Required();

    if (auto exit = app.Parse(argc, argv))
        return *exit;

    if (dump->Parsed()) {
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
