// nrbf_schema.cpp -- the save's class table, built once.
#include "save/nrbf/nrbf_schema.h"

namespace Ombrel::Model::SaveFile::Nrbf {

namespace {

MemberSpec Prim(std::string name, PrimitiveType type, bool optional = false) {
    return {std::move(name), BinaryType::Primitive, type, {}, optional};
}
MemberSpec Str(std::string name, bool optional = false) {
    return {std::move(name), BinaryType::String, PrimitiveType::None, {}, optional};
}
MemberSpec GameClass(std::string name, std::string_view className, bool optional = false) {
    return {std::move(name), BinaryType::Class, PrimitiveType::None, std::string(className),
            optional};
}
MemberSpec SystemClass(std::string name, std::string className, bool optional = false) {
    return {std::move(name), BinaryType::SystemClass, PrimitiveType::None, std::move(className),
            optional};
}

DictionarySpec Dictionary(const std::string& valueArgument, MemberSpec value) {
    DictionarySpec d;
    d.pair = {PairName(valueArgument), true, {Str("key"), std::move(value)}};
    d.arrayName = Concat({d.pair.name, "[]"});
    d.dictionary = {
        DictionaryName(valueArgument),
        true,
        {Prim("Version", PrimitiveType::Int32), SystemClass("Comparer", ComparerName()),
         Prim("HashSize", PrimitiveType::Int32), SystemClass("KeyValuePairs", d.arrayName, true)}};
    return d;
}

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
    s.gameMode = {std::string(kGameMode), false, {Prim("value__", P::Int32)}};
    s.comparer = {ComparerName(), true, {}};
    return s;
}

}  // namespace

const Schema& SaveSchema() {
    static const Schema schema = Build();
    return schema;
}

int FindMember(const ClassSpec& spec, std::string_view name) {
    for (std::size_t i = 0; i < spec.members.size(); ++i) {
        if (spec.members[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Ombrel::Model::SaveFile::Nrbf
