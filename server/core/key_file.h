// key_file.h -- the token-signing key: read from an owner-only file, created when absent.
#pragma once

#include <filesystem>
#include <string>

namespace Bastion::Server {

struct KeyFileResult {
    std::string key;  // raw bytes; empty on failure
    bool created = false;
    std::string error;  // why the key could not be had; never holds key material
};

// Refuses a file that others than its owner may read or write, and one holding fewer than
// 32 bytes of key. Several instances pointed at a missing file race safely: one creates it.
KeyFileResult LoadOrCreateKeyFile(const std::filesystem::path& path);

}  // namespace Bastion::Server
