// designer_data_fuzz.cpp -- the designer data folder with one file replaced by the input
// (its first byte picks which): the load succeeds or stops with DesignerDataError, nothing
// else escapes.
#include <filesystem>
#include <string>
#include <vector>

#include "model/config/loader/designer_data.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Keeps a complete scratch copy of the data folder, overwrites one file in it with the input,
// loads the folder and puts the original back. The copy is made once at start-up and shared by all
// runs, so each run relies on the one before having restored its file. A DesignerDataError is an
// accepted outcome if its text names a file; any other exception ends the process.
std::filesystem::path g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    g_folder = fuzz::ScratchFolder() / "data";
    std::filesystem::create_directories(g_folder);
    for (const std::string& file : Ombrel::Model::DesignerDataFiles())
        std::filesystem::copy_file(std::filesystem::path(BB_ASSETS_DIR) / "data" / file,
                                   g_folder / file,
                                   std::filesystem::copy_options::overwrite_existing);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is nothing to pick a file with, and size - 1 below would wrap
    // around.
    if (size == 0)
        return 0;
    const std::vector<std::string>& files = Ombrel::Model::DesignerDataFiles();
    // The remainder keeps the index in range: with five files, a byte of 7 would pick index 2.
    const std::string& file = files[data[0] % files.size()];
    std::filesystem::path original = std::filesystem::path(BB_ASSETS_DIR) / "data" / file;
    fuzz::WriteFile(g_folder / file, fuzz::Text(data + 1, size - 1));
    try {
        Ombrel::Model::LoadDesignerData(g_folder);
    } catch (const Ombrel::Model::DesignerDataError& e) {
        if (std::string(e.what()).find(".json: ") == std::string::npos)
            fuzz::Fail(std::string("an error names no file: ") + e.what());
    }
    std::filesystem::copy_file(original, g_folder / file,
                               std::filesystem::copy_options::overwrite_existing);
    return 0;
}
