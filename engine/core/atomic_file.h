// atomic_file.h -- replaces a file so that a crash or power loss at any moment leaves either the
// old or the new contents under its name, never a mix.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to "<file>.tmp" in the same folder, flushes and syncs it, renames it over
// `file` and syncs the folder. Returns the error, or nothing on success. Without `durable` the
// syncs are skipped: still safe against a crash of the process, not against power loss.
// `mode`: the permission bits of a new file (0600 for secrets). `errorNumber`, when given,
// gets the failed call's errno (0 on success).
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file,
                                               std::span<const std::uint8_t> bytes,
                                               bool durable = true, unsigned mode = 0644,
                                               int* errorNumber = nullptr);
// The same for a text.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file,
                                               std::string_view text, bool durable = true,
                                               unsigned mode = 0644);

}  // namespace engine
