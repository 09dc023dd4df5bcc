// save_codec.h -- the local save file's binary form (MS-NRBF, as the C# runtime's
// BinaryFormatter writes and reads it) for exactly the save's graph.
//
// The reader is strict on structure and tolerant on names, as the runtime is: it accepts only the
// record types and classes of the save, checks every length, count and reference against the
// file, refuses reference cycles and shared objects, and never builds anything but the save's
// records; its memory use is bounded by the input size. Names are matched without their assembly
// versions, any of the runtime's string comparers will do, members a record lacks keep the new
// record's values and members this version does not know are skipped (simple ones kept to be
// written back). What it let pass is listed in `warnings`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/progress/persistent_data.h"

namespace Ombrel::Model::SaveFile {

// Larger inputs are refused before parsing (a real save is a few kilobytes).
constexpr std::size_t kMaxSaveBytes = 4u << 20;

std::vector<std::uint8_t> EncodeSave(const PersistentData& save);

struct DecodedSave {
    std::unique_ptr<PersistentData> data;  // null when the input was refused
    std::string error;                     // what was wrong and where (byte offset)
    std::vector<std::string> warnings;     // what was read leniently (a file that was read)
};

// Reads a save and runs the records' Migrate hooks.
DecodedSave DecodeSave(std::span<const std::uint8_t> bytes);

}  // namespace Ombrel::Model::SaveFile
