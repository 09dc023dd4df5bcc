// nrbf_schema.h -- the classes of the save as they appear in the stream: names, members in
// order, member types. The writer emits exactly this; the reader takes these classes only,
// matching their names as the runtime does and skipping members it does not know.
#pragma once

#include <string>
#include <vector>

#include "save/nrbf/nrbf_format.h"

namespace Ombrel::Model::SaveFile::Nrbf {

struct MemberSpec {
    std::string name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None;  // for Primitive members
    std::string className;                          // for Class and SystemClass members
    bool optional = false;                          // stored records may lack it
};

struct ClassSpec {
    std::string name;
    bool system = false;  // a runtime class: no library
    std::vector<MemberSpec> members;
};

// A string-keyed dictionary: its own class, its pair class and the pair array's type name.
struct DictionarySpec {
    ClassSpec dictionary;
    ClassSpec pair;
    std::string arrayName;
};

struct Schema {
    ClassSpec persistentData, gameProgress, gamePrefs, stats, observableInt, boosterModifiers,
        timedBoosterId, weaponProgress, characterProgress, tutorialProgress, gameMode, comparer;
    DictionarySpec timedBoosters, weapons, characters, ints;
};

const Schema& SaveSchema();

// Index of the named member in the class layout, or -1.
int FindMember(const ClassSpec& spec, std::string_view name);

// ---- names as the runtime matches them ----
// Writers vary the assembly parts of a name (mscorlib 2.0.0.0 or 4.0.0.0, the game's library with
// another version, a key token, or none of them); the runtime binds by the names alone.

// A type name with every assembly's Version, Culture and PublicKeyToken dropped and the spaces
// after commas removed: "Dictionary`2[[System.String,mscorlib],[X,Assembly-CSharp]]".
std::string PlainTypeName(std::string_view name);
// Whether a library record names the assembly `simpleName`, whatever its version parts.
bool IsLibrary(std::string_view libraryName, std::string_view simpleName);
// Whether a plain type name is one of the runtime's standard equality comparers for string keys.
bool IsStringComparer(std::string_view plainName);

}  // namespace Ombrel::Model::SaveFile::Nrbf
