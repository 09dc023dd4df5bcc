// nrbf_schema.h -- the classes of the save as they appear in the stream: names, members in
// order, member types. The writer emits exactly this; the reader accepts nothing else.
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

}  // namespace Ombrel::Model::SaveFile::Nrbf
