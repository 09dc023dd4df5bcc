// kept_members.h -- members a stored record had that this version of the game does not know.
//
// A newer game may add members to a record; an older one reading that file keeps the simple ones
// (numbers, flags, times, strings) with the save's root and writes them back with their record,
// so the newer data survives a round through the older game. The values are opaque to the game:
// only the local file's codec reads and writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ombrel::Model::SaveFile {

struct KeptMember {
    enum class Kind : std::uint8_t { Primitive, String };
    // The record it belongs to: "" (the root), "gameProgress", "preferences",
    // "weaponProgress/<weapon id>", "characterProgress/<character id>".
    std::string record;
    std::string name;
    Kind kind = Kind::Primitive;
    std::uint8_t primitiveType = 0;   // the stream's primitive code (Primitive)
    std::uint64_t bits = 0;           // the raw little-endian value (Primitive)
    std::optional<std::string> text;  // String; nothing for null

    friend bool operator==(const KeptMember&, const KeptMember&) = default;
};

using KeptMembers = std::vector<KeptMember>;

}  // namespace Ombrel::Model::SaveFile
