// command_line_fuzz.cpp -- the launch flags and their settings file. The input is the
// settings file's text, then "\0\0", then the arguments separated by "\0".
#include <string>
#include <vector>

#include "app/shell/launch_options.h"
#include "tests/fuzz/fuzz_input.h"

// Splits the input into a settings text and an argument list, writes the text to a scratch file
// and parses both together. A launch refused with a nonzero exit code must carry a message. The
// settings file is then read once more directly, into fresh options.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::Text(data, size);
    // The explicit length matters: built from the bare literal, the view would be empty and match
    // at position 0.
    std::size_t split = input.find(std::string_view("\0\0", 2));
    std::string_view settings = input.substr(0, split);
    std::vector<std::string> args{"bounce-bastion"};
    if (split != std::string_view::npos) {
        std::string_view rest = input.substr(split + 2);
        // The cap of 64 includes the program name. Two separators in a row give an empty argument,
        // but one at the very end adds none.
        while (!rest.empty() && args.size() < 64) {
            std::size_t end = rest.find('\0');
            args.emplace_back(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    std::filesystem::path file = fuzz::ScratchFolder() / "bounce-bastion.json";
    fuzz::WriteFile(file, settings);
    Ombrel::Controllers::LaunchParse parsed = Ombrel::Controllers::ParseLaunchOptions(args, file);
    if (parsed.exitCode && *parsed.exitCode != 0 && parsed.message.empty())
        fuzz::Fail("a refused launch says nothing");
    Ombrel::Controllers::LaunchOptions options;
    (void)Ombrel::Controllers::ReadSettingsFile(file, options);
    return 0;
}
