// save_tool.h -- what savetool does, callable from tests: read a save file or a cloud document,
// print it as JSON, write a save file from JSON. Errors name the file and what was wrong.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace SaveTool {

struct DumpResult {
    std::string json;   // one line, the cloud copy's form plus activeBoosters
    std::string error;  // empty on success
};

// FILE is a local save (binary) or a cloud JSON document; which one is told by its first byte.
DumpResult Dump(const std::filesystem::path& file);

// Reads JSON in the form Dump prints (or a plain cloud document) and writes it as a save file
// to OUT, atomically. Returns the error, or nothing.
std::optional<std::string> Write(const std::filesystem::path& json,
                                 const std::filesystem::path& out);

}  // namespace SaveTool
