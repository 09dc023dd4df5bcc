// fuzz_input.h -- small helpers every fuzz target shares: the entry points, a quiet log and
// scratch files for readers that only take a path.
#pragma once

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Error lines cost more than the reads they report; the crash is what matters here.
inline void QuietLog() {
    engine::Log::SetStderrLevel(engine::LogLevel::Exception);
}

// A folder of this process' own (in memory when /dev/shm exists), removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    struct Folder {
        Folder() {
            std::filesystem::path base = std::filesystem::temp_directory_path();
            if (std::filesystem::is_directory("/dev/shm"))
                base = "/dev/shm";
            path = base / ("bb-fuzz-" + std::to_string(::getpid()));
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };
    static const Folder folder;
    return folder.path;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Aborts with a message: libFuzzer keeps the input that got here.
[[noreturn]] inline void Fail(const std::string& what) {
    engine::Log::Exception("fuzz: " + what);
    std::fputs(("fuzz: " + what + "\n").c_str(), stderr);
    std::abort();
}

}  // namespace fuzz
