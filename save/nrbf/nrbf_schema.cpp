// nrbf_schema.cpp -- the save's class table, built once.
#include "save/nrbf/nrbf_schema.h"

namespace Ombrel::Model::SaveFile::Nrbf {

namespace {

// `optional` defaults to false, so a member counts as required unless its line in Build ends in
// `true`.
MemberSpec Prim(std::string name, PrimitiveType type, bool optional = false) {
    return {std::move(name), BinaryType::Primitive, type, {}, optional};
}
MemberSpec Str(std::string name, bool optional = false) {
    return {std::move(name), BinaryType::String, PrimitiveType::None, {}, optional};
}
// GameClass and SystemClass differ in how the writer describes the member: both put out the class
// name, but only a BinaryType::Class member is followed by the id of the game library. Marking a
// runtime class as GameClass would add four bytes that a reader does not expect there.
MemberSpec GameClass(std::string name, std::string_view className, bool optional = false) {
    return {std::move(name), BinaryType::Class, PrimitiveType::None, std::string(className),
            optional};
}
MemberSpec SystemClass(std::string name, std::string className, bool optional = false) {
    return {std::move(name), BinaryType::SystemClass, PrimitiveType::None, std::move(className),
            optional};
}

// Makes the three linked names of one dictionary from a single type argument. The array name is
// the pair name plus "[]", and that same string becomes the declared type of KeyValuePairs, so
// `pair` and `arrayName` have to be filled before `dictionary`.
DictionarySpec Dictionary(const std::string& valueArgument, MemberSpec value) {
    DictionarySpec d;
    d.pair = {PairName(valueArgument), true, {Str("key"), std::move(value)}};
    d.arrayName = Concat({d.pair.name, "[]"});
    // KeyValuePairs stays last and optional because the writer leaves it out by passing a member
    // count of 3 instead of 4, which can only cut members off the end of the list.
    d.dictionary = {
        DictionaryName(valueArgument),
        true,
        {Prim("Version", PrimitiveType::Int32), SystemClass("Comparer", ComparerName()),
         Prim("HashSize", PrimitiveType::Int32), SystemClass("KeyValuePairs", d.arrayName, true)}};
    return d;
}

// The dictionaries come first because gameProgress and stats copy their finished class names.
// Member order is part of the format: the stream's values carry no names, so the writer's Write
// methods put out values in exactly the order listed here, and a change here needs the same change
// there.
Schema Build() {
    using P = PrimitiveType;
    Schema s;
    s.timedBoosters =
        Dictionary(GameArgument(kTimedBoosterId), GameClass("value", kTimedBoosterId));
    s.weapons = Dictionary(GameArgument(kWeaponProgress), GameClass("value", kWeaponProgress));
    s.characters =
        Dictionary(GameArgument(kCharacterProgress), GameClass("value", kCharacterProgress));
    s.ints = Dictionary(Int32Argument(), Prim("value", P::Int32));

    s.persistentData = {
        std::string(kPersistentData),
        false,
        {Prim("lastSavedTime", P::DateTime), GameClass("gameProgress", kGameProgress),
         GameClass("preferences", kGamePrefs), GameClass("stats", kStats)}};
    // "coins" and "Coins" are two separate members, a plain Int32 and an object holding one, so
    // names here have to be compared with case.
    s.gameProgress = {std::string(kGameProgress),
                      false,
                      {
                          Prim("levelCurrentTry", P::Int32),
                          Str("selectedGunId"),
                          Prim("coins", P::Int32),
                          Prim("currentStage", P::Int32),
                          Prim("wallLevel", P::Int32),
                          Prim("disableAds", P::Boolean),
                          GameClass("Orbs", ObservableIntName(), true),
                          GameClass("Coins", ObservableIntName(), true),
                          GameClass("boosterModifiers", kBoosterModifiers, true),
                          SystemClass("activeBoosters", s.timedBoosters.dictionary.name, true),
                          Prim("bulletsLevel", P::Int32, true),
                          Str("selectedCharacterId", true),
                          Prim("lastDayPlay", P::DateTime, true),
                          Prim("consecutiveDaysPlayed", P::Int32, true),
                          GameClass("currentGameMode", kGameMode, true),
                          Prim("availableGunUnlocks", P::Int32, true),
                          Prim("availableBulletUpgrades", P::Int32, true),
                          Prim("maxChallengeStage", P::Int32, true),
                          Prim("lastChallengeStage", P::Int32, true),
                          SystemClass("weaponProgress", s.weapons.dictionary.name),
                          GameClass("tutorialProgress", kTutorialProgress),
                          SystemClass("characterProgress", s.characters.dictionary.name, true),
                      }};
    s.gamePrefs = {std::string(kGamePrefs),
                   false,
                   {Prim("SFXVolume", P::Single), Prim("MusicVolume", P::Single)}};
    // The class has a single member, itself called stats, whose type is the string-to-Int32
    // dictionary built above.
    s.stats = {std::string(kStats), false, {SystemClass("stats", s.ints.dictionary.name)}};
    s.observableInt = {ObservableIntName(), false, {Prim("_value", P::Int32)}};
    s.boosterModifiers = {std::string(kBoosterModifiers),
                          false,
                          {Prim("PowerMultiplier", P::Single), Prim("ExtraShots", P::Int32),
                           Prim("GoldMultiplier", P::Single), Prim("LaserSight", P::Boolean)}};
    s.timedBoosterId = {std::string(kTimedBoosterId),
                        false,
                        {Prim("TimeOfActivation", P::DateTime), Str("BoosterName")}};
    s.weaponProgress = {std::string(kWeaponProgress),
                        false,
                        {Prim("Unlocked", P::Boolean), Prim("HasBeenUsed", P::Boolean),
                         Prim("powerLevel", P::Int32), Prim("extraShots", P::Int32),
                         Prim("level", P::Int32, true)}};
    s.characterProgress = {std::string(kCharacterProgress),
                           false,
                           {Prim("Unlocked", P::Boolean), Prim("HasBeenUsed", P::Boolean)}};
    s.tutorialProgress = {
        std::string(kTutorialProgress),
        false,
        {Prim("BasicGameplay", P::Boolean), Prim("LoseCondition", P::Boolean),
         Prim("FasterBalls", P::Boolean), Prim("SpendMoney", P::Boolean),
         Prim("UpgradeWeapon", P::Boolean, true), Prim("PlayAgain", P::Boolean, true),
         Prim("UpgradeWall", P::Boolean, true), Prim("UseRocketBackup", P::Boolean, true),
         Prim("UseBomberBackup", P::Boolean, true), Prim("Shield", P::Boolean, true)}};
    // A .NET enum is serialized as a class with one field, value__, holding the underlying
    // integer. That is why currentGameMode is declared as a class member rather than a Primitive.
    s.gameMode = {std::string(kGameMode), false, {Prim("value__", P::Int32)}};
    // Has no members, so its record is only a header: id, name and a count of 0.
    s.comparer = {ComparerName(), true, {}};
    return s;
}

}  // namespace

const Schema& SaveSchema() {
    // Built on the first call, and the language guarantees one initialization even with concurrent
    // callers. The object then stays at one address until the program ends, which lets the writer
    // hold pointers to its specs and compare them.
    static const Schema schema = Build();
    return schema;
}

namespace {

// Folds only A-Z, so the result does not depend on the locale, and any other byte has to match
// exactly. An empty prefix matches everything.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = s[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        char b = prefix[i];
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

// The "=" belongs to each prefix: a type or assembly that merely begins with "Version" or
// "Culture" is not taken for a version part.
bool IsAssemblyPart(std::string_view rest) {
    return StartsWithNoCase(rest, "version=") || StartsWithNoCase(rest, "culture=") ||
           StartsWithNoCase(rest, "publickeytoken=");
}

}  // namespace

std::string PlainTypeName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        // Spaces that do not follow a comma pass through here unchanged, and those left at the end
        // are trimmed after the loop.
        if (name[i] != ',') {
            out += name[i++];
            continue;
        }
        std::size_t next = i + 1;
        while (next < name.size() && name[next] == ' ')
            ++next;
        // When the comma ends the name, `next` equals the size, substr gives an empty view, and
        // the comma is kept.
        if (IsAssemblyPart(name.substr(next))) {
            // Stops on the next ',' or ']' without consuming it. The outer loop then judges that
            // comma afresh, which handles several parts in a row, and a ']' is copied so that the
            // brackets of generic arguments stay balanced.
            while (next < name.size() && name[next] != ',' && name[next] != ']')
                ++next;
            i = next;
            continue;
        }
        out += ',';
        i = next;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool IsLibrary(std::string_view libraryName, std::string_view simpleName) {
    std::string_view simple = libraryName.substr(0, libraryName.find(','));
    while (!simple.empty() && simple.front() == ' ')
        simple.remove_prefix(1);
    while (!simple.empty() && simple.back() == ' ')
        simple.remove_suffix(1);
    return simple == simpleName;
}

// Expects the output of PlainTypeName. The match is exact and the generic names in the table have
// neither spaces nor version parts, so a raw name from a stream could miss.
bool IsStringComparer(std::string_view plainName) {
    static constexpr std::string_view kComparers[] = {
        "System.Collections.Generic.GenericEqualityComparer`1[[System.String,mscorlib]]",
        "System.Collections.Generic.ObjectEqualityComparer`1[[System.String,mscorlib]]",
        "System.Collections.Generic.InternalStringComparer",
        "System.Collections.Generic.NonRandomizedStringEqualityComparer",
        "System.Collections.Generic.RandomizedStringEqualityComparer",
        "System.OrdinalComparer",
        "System.OrdinalIgnoreCaseComparer",
        "System.CultureAwareComparer",
    };
    for (std::string_view c : kComparers) {
        if (plainName == c)
            return true;
    }
    return false;
}

// Compares with case, which keeps "coins" and "Coins" of gameProgress apart. 0 is a valid index,
// so callers have to test for a negative result, not for zero.
int FindMember(const ClassSpec& spec, std::string_view name) {
    for (std::size_t i = 0; i < spec.members.size(); ++i) {
        if (spec.members[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Ombrel::Model::SaveFile::Nrbf
