// game_progress_test.cpp -- new-record values, lookups and active boosters.
#include <gtest/gtest.h>

#include <memory>

#include "model/progress/persistent_data.h"

namespace {

using namespace Ombrel::Model::SaveFile;

// Appending, not operator+: g++ 12 warns falsely (-Wrestrict) on "literal" + std::string.
std::string Numbered(std::string prefix, int i) {
    // prefix is a copy owned by this call, so appending to it leaves the caller's string alone;
    // Numbered("gun ", 3) gives "gun 3".
    return prefix.append(std::to_string(i));
}

// Carries only a name, which is enough to identify a booster here: "RETIRED" is added through a
// temporary object and found again later by its text alone.
struct FakeBooster {
    std::string Localized_name;
};

TEST(GameProgress, NewRecordCarriesTheNewRecordValues) {
    GameProgress p;
    EXPECT_EQ(p.levelCurrentTry, 0);
    EXPECT_EQ(p.selectedGunId, "Submachine Gun");
    EXPECT_EQ(p.coins, 900);
    EXPECT_EQ(p.currentStage, -1);
    // coins and Coins are two members that differ only in case: the plain number starts at 900,
    // the observable at 0.
    EXPECT_EQ(p.Coins.Value(), 0);
    EXPECT_EQ(p.Orbs.Value(), 0);
    EXPECT_EQ(p.boosterModifiers, (BoosterModifiers{1.0f, 0, 1.0f, false}));
    EXPECT_EQ(p.selectedCharacterId, "Dash");
    EXPECT_EQ(p.lastDayPlay, DateTime::MinValue());
    EXPECT_EQ(p.currentGameMode, GameMode::Regular);
    EXPECT_EQ(p.tutorialProgress, TutorialProgress{});
    EXPECT_TRUE(p.GetUnlockedWeaponIds().empty());
    EXPECT_TRUE(p.GetUnlockedCharacterIds().empty());
    PersistentData save;
    EXPECT_EQ(save.lastSavedTime.kind, DateTimeKind::Utc);
    EXPECT_EQ(save.preferences, (GamePrefs{1.0f, 1.0f}));
    EXPECT_TRUE(save.stats.stats.empty());
    EXPECT_FALSE(save.IsLocalModeOnly());
}

TEST(GameProgress, AskingForAnUnknownWeaponAddsALockedLevelOneRecord) {
    GameProgress p;
    // The getter inserts a record when the id is unknown and returns a reference to it, so even a
    // read makes AllWeapons grow.
    WeaponProgress& w = p.GetWeaponProgress("Laser");
    EXPECT_FALSE(w.Unlocked);
    EXPECT_EQ(w.powerLevel, 0);
    EXPECT_EQ(w.level, 1);
    EXPECT_TRUE(p.AllWeapons().Contains("Laser"));
    // References stay valid while other weapons are added.
    for (int i = 0; i < 50; ++i)
        p.GetWeaponProgress(Numbered("gun ", i));
    // Written through the reference taken before the 50 additions and read back by a new lookup.
    // If the container moved its values as it grew, w would dangle here.
    w.Unlocked = true;
    EXPECT_TRUE(p.GetWeaponProgress("Laser").Unlocked);
    CharacterProgress& c = p.GetCharacterProgress("Trix");
    EXPECT_FALSE(c.Unlocked);
    EXPECT_FALSE(c.HasBeenUsed);
    EXPECT_EQ(p.AllCharacters().size(), 1u);
}

TEST(GameProgress, UnlockedIdsFollowInsertionOrder) {
    GameProgress p;
    // "b" is looked up too, so it has a record but stays locked. The ids are out of alphabetical
    // order, so a sorted result (a, c, d) would fail.
    for (const char* id : {"c", "a", "b", "d"})
        p.GetWeaponProgress(id).Unlocked = std::string(id) != "b";
    EXPECT_EQ(p.GetUnlockedWeaponIds(), (std::vector<std::string>{"c", "a", "d"}));
    p.GetCharacterProgress("Kripp").Unlocked = true;
    p.GetCharacterProgress("Dash").Unlocked = true;
    EXPECT_EQ(p.GetUnlockedCharacterIds(), (std::vector<std::string>{"Kripp", "Dash"}));
}

TEST(GameProgress, ActiveBoostersResolveAgainstTheConfiguration) {
    GameProgress p;
    auto gold = std::make_shared<const FakeBooster>(FakeBooster{"GOLD"});
    auto power = std::make_shared<const FakeBooster>(FakeBooster{"POWER"});
    DateTime when{638100000000000000, DateTimeKind::Local};
    p.AddBooster(*gold, when);
    p.AddBooster(FakeBooster{"RETIRED"}, when);
    // One tick later than gold, so the two activation times can be told apart.
    p.AddBooster(*power, DateTime{when.ticks + 1, DateTimeKind::Local});
    EXPECT_TRUE(p.IsBoosterActive(*gold));
    EXPECT_TRUE(p.IsBoosterActiveNamed("RETIRED"));

    // Entries in insertion order; the one matching no configured booster is left out but kept.
    std::vector<std::shared_ptr<const FakeBooster>> config = {power, gold};
    // The configuration lists power first, yet gold must come first in the result: the order comes
    // from the AddBooster calls, not from the configuration.
    auto active = p.GetActiveBoosters(config);
    ASSERT_EQ(active.size(), 2u);
    // Comparing shared pointers checks identity: the entry must hold the configured object itself,
    // not an equal copy.
    EXPECT_EQ(active[0].Booster, gold);
    EXPECT_EQ(active[0].TimeOfActivation, when);
    EXPECT_EQ(active[1].Booster, power);
    std::vector<std::string> names;
    for (const auto& b : p.ActiveBoosterIds())
        names.push_back(b.first);
    EXPECT_EQ(names, (std::vector<std::string>{"GOLD", "RETIRED", "POWER"}));

    p.RemoveBooster(*gold);
    p.RemoveBooster(*gold);  // absent is not an error
    EXPECT_FALSE(p.IsBoosterActive(*gold));
    // Three entries less gold leaves RETIRED and POWER; the second removal took nothing more.
    EXPECT_EQ(p.ActiveBoosterIds().size(), 2u);
}

TEST(GameProgress, MigrateRepairsMissingMembers) {
    GameProgress p;
    p.coins = 1234;
    p.Coins = Ombrel::Util::Observable<int>(77);
    p.Orbs = Ombrel::Util::Observable<int>(5);
    p.boosterModifiers = {3.0f, 4, 5.0f, true};
    p.selectedCharacterId = std::nullopt;
    // A flag marks a member as missing. Coins is then filled from coins, so 1234 replaces 77,
    // while Orbs and boosterModifiers go back to their defaults. The empty selectedCharacterId is
    // repaired without a flag.
    p.Migrate({.Orbs = true, .Coins = true, .boosterModifiers = true});
    EXPECT_EQ(p.Coins.Value(), 1234);
    EXPECT_EQ(p.Orbs.Value(), 0);
    EXPECT_EQ(p.boosterModifiers, BoosterModifiers{});
    EXPECT_EQ(p.selectedCharacterId, "Dash");

    GameProgress kept;
    kept.Coins = Ombrel::Util::Observable<int>(77);
    // With no flag set Coins keeps its 77, although coins holds the 900 of a new record.
    kept.Migrate({});
    EXPECT_EQ(kept.Coins.Value(), 77);

    WeaponProgress w;
    w.level = 0;
    // Level 0 is raised to 1, the level of a new record; a level already above that, such as 4, is
    // kept.
    w.Migrate();
    EXPECT_EQ(w.level, 1);
    w.level = 4;
    w.Migrate();
    EXPECT_EQ(w.level, 4);
}

TEST(StringMap, KeepsRuntimeCountersAndOrderAcrossRemovals) {
    StringMap<int> map;
    EXPECT_FALSE(map.HasHeldEntry());
    EXPECT_EQ(map.HashSize(), 0);
    for (int i = 0; i < 4; ++i)
        map.Add(Numbered("k", i), i);
    EXPECT_EQ(map.HashSize(), 7);  // 3, then the first prime at or above 6
    EXPECT_EQ(map.Version(), 4);
    EXPECT_FALSE(map.Add("k1", 9));
    map.Remove("k1");
    map.Add("k1", 10);
    // A key that is removed and added again goes to the end instead of back to its old place, so
    // order follows the latest insertion.
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"k0", "k2", "k3", "k1"}));
    EXPECT_EQ(*map.Find("k1"), 10);
    StringMap<int> copy = map;
    EXPECT_EQ(copy, map);
    EXPECT_EQ(copy.Version(), map.Version());
}

}  // namespace
