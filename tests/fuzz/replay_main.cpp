// replay_main.cpp -- runs a fuzz target over files without libFuzzer: the ordinary test
// suites replay every seed and every kept crash through it, with either compiler.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/fuzz_input.h"

// Collects files from the command line, searching folders recursively, and passes the bytes of
// each to the linked fuzz target in one process. The target's initialiser runs once, before the
// first input. A failing target aborts the whole replay, so the last name printed is the input at
// fault.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p = argv[i];
        if (std::filesystem::is_directory(p)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(p)) {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
        } else if (std::filesystem::exists(p)) {
            files.push_back(p);
        }
    }
    // Directory iteration has no fixed order; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::printf("%s (%zu bytes)\n", file.string().c_str(), bytes.size());
        // Abort does not flush stdout, so without this the name of the failing file could be lost.
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu inputs\n", files.size());
    // An empty run counts as a failure, so a wrong path cannot pass as success.
    if (files.empty()) {
        std::fputs("no inputs found\n", stderr);
        return 1;
    }
    return 0;
}
