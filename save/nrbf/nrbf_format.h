// nrbf_format.h -- record and type codes of the MS-NRBF binary stream and the names of the
// save's classes in it. Internal to the save codec and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Ombrel::Model::SaveFile::Nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// Bytes of a fixed-size primitive in the stream; 0 for the kinds a save cannot hold (Char and
// Decimal are variable-length, Null and String are not values).
constexpr std::size_t PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

enum class BinaryArrayType : std::uint8_t { Single = 0 };

constexpr std::int32_t kMajorVersion = 1;
// Writers put 0 here; readers take any minor version of major version 1.
constexpr std::int32_t kMinorVersion = 0;
constexpr std::int32_t kHeaderId = -1;

constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The simple names the reader matches libraries by.
constexpr std::string_view kGameLibraryName = "Assembly-CSharp";
constexpr std::string_view kCoreLibraryName = "mscorlib";
constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

constexpr std::string_view kPersistentData = "Ombrel.Model.SaveFile.PersistentData";
constexpr std::string_view kGameProgress = "Ombrel.Model.SaveFile.GameProgress";
constexpr std::string_view kGamePrefs = "Ombrel.Model.SaveFile.GamePrefs";
constexpr std::string_view kStats = "Ombrel.Model.SaveFile.Stats";
constexpr std::string_view kBoosterModifiers = "Ombrel.Model.SaveFile.BoosterModifiers";
constexpr std::string_view kTimedBoosterId = "Ombrel.Model.SaveFile.TimedBoosterId";
constexpr std::string_view kWeaponProgress = "Ombrel.Model.SaveFile.WeaponProgress";
constexpr std::string_view kCharacterProgress = "Ombrel.Model.SaveFile.CharacterProgress";
constexpr std::string_view kTutorialProgress = "Ombrel.Model.SaveFile.TutorialProgress";
constexpr std::string_view kGameMode = "Ombrel.Model.SaveFile.GameMode";

// Joins the parts (appending avoids a g++ 12 false -Wrestrict on chained operator+).
inline std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts)
        out.append(p);
    return out;
}

// "[System.Int32, mscorlib, ...]": an argument of a generic type name.
inline std::string QualifiedArgument(std::string_view type, std::string_view library) {
    return Concat({"[", type, ", ", library, "]"});
}
inline std::string StringArgument() {
    return QualifiedArgument("System.String", kCoreLibrary);
}
inline std::string GameArgument(std::string_view type) {
    return QualifiedArgument(type, kGameLibrary);
}
inline std::string Int32Argument() {
    return QualifiedArgument("System.Int32", kCoreLibrary);
}

inline const std::string& ObservableIntName() {
    static const std::string name = Concat({"Ombrel.Util.Observable`1[", Int32Argument(), "]"});
    return name;
}
inline const std::string& ComparerName() {
    static const std::string name =
        Concat({"System.Collections.Generic.GenericEqualityComparer`1[", StringArgument(), "]"});
    return name;
}
// Dictionary`2 / KeyValuePair`2 over string keys and the given value type.
inline std::string DictionaryName(std::string_view valueArgument) {
    return Concat(
        {"System.Collections.Generic.Dictionary`2[", StringArgument(), ",", valueArgument, "]"});
}
inline std::string PairName(std::string_view valueArgument) {
    return Concat(
        {"System.Collections.Generic.KeyValuePair`2[", StringArgument(), ",", valueArgument, "]"});
}

}  // namespace Ombrel::Model::SaveFile::Nrbf
