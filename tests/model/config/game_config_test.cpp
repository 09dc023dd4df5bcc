// game_config_test.cpp -- costs, the stage table and id lookups of the game configuration.
#include "model/config/game/game_config.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "model/gameplay/gun.h"

#include "fake_remote.h"

namespace Ombrel::Model {
namespace {

using Gameplay::EnemySpawnPattern;
using Gameplay::RemoteFloat;
using Gameplay::RemoteInt;

// Tests the game configuration on small objects built in place instead of the shipped files.
// Numbers come either from Fixed values or from a FakeRemote that a ScopedRemoteSource puts in
// force for the rest of the test. Tables of cases then cover costs and stage ranges at their
// edges, and the last test covers the name index that Initialize builds.
TEST(GameConfig, BulletUpgradeCostAddsTheFlooredMultiplierPerLevel) {
    GameConfig c;
    c.BulletsUpgradeBaseCost = RemoteInt::Fixed(100);
    struct Case {
        float multiplier;
        int level;
        int expected;
    };
    // The product is floored, not the multiplier: 1.5 x 3 = 4.5 gives 4 and a cost of 104, whereas
    // flooring 1.5 first would give 103.
    for (Case k :
         {Case{1.5f, 0, 100}, Case{1.5f, 3, 104}, Case{150.0f, 2, 400}, Case{0.1f, 10, 101}}) {
        c.BulletsUpgradeMultiplier = RemoteFloat::Fixed(k.multiplier);
        EXPECT_EQ(c.GetBulletsUpgradeCost(k.level), k.expected) << k.multiplier << " x " << k.level;
    }
}

// The multiplier counts weapons beyond the first. Two weapons add floor(1000.5) = 1000 to 1500,
// and three add 2 x 1000.5 = 2001, giving 3501; flooring per weapon would give 3500.
TEST(GameConfig, UnlockCostStartsAtTheBaseWithOneWeapon) {
    GameConfig c;
    c.UnlockRandomWeaponBaseCost = RemoteInt::Fixed(1500);
    c.UnlockRandomWeaponMultiplier = RemoteFloat::Fixed(1000.5f);
    EXPECT_EQ(c.GetUnlockRandomWeaponCost(1), 1500);
    EXPECT_EQ(c.GetUnlockRandomWeaponCost(2), 2500);
    EXPECT_EQ(c.GetUnlockRandomWeaponCost(3), 3501);
}

TEST(GameConfig, CostsReadRemoteValues) {
    Testing::FakeRemote remote;
    // Declared after remote, so it is destroyed first and the source outlives its use.
    ScopedRemoteSource scope(remote);
    remote.ints["bullets_base"] = 250;
    GameConfig c;
    c.BulletsUpgradeBaseCost = RemoteInt("bullets_base", 100);
    c.BulletsUpgradeMultiplier = RemoteFloat::Fixed(10.0f);
    // The remote 250 replaces the default 100, and level 1 adds 10; the default would have given
    // 110.
    EXPECT_EQ(c.GetBulletsUpgradeCost(1), 260);
}

// Remote numbers can be anything; costs and powers built on them stay in the int range instead
// of wrapping, and a price never goes below 0 (a purchase must not pay the player).
TEST(GameConfig, OddRemoteNumbersArePinnedToTheIntRange) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    Testing::FakeRemote remote;
    ScopedRemoteSource scope(remote);

    GameConfig c;
    // Both costs read the key "base", so one number in a case drives the two of them.
    c.BulletsUpgradeBaseCost = RemoteInt("base", 100);
    c.BulletsUpgradeMultiplier = RemoteFloat("mult", 1.0f);
    c.UnlockRandomWeaponBaseCost = RemoteInt("base", 100);
    c.UnlockRandomWeaponMultiplier = RemoteFloat("mult", 1.0f);
    auto gun = std::make_shared<Gameplay::Gun>();
    gun->baseShots = RemoteInt("shots", 5);
    gun->maxShots = RemoteInt("max_shots", 10);
    Gameplay::Gun::Bullet bullet;
    bullet.BasePower = RemoteInt("power", 10);
    bullet.PowerMultiplier = RemoteInt("per_level", 2);
    // Two equal bullets, so attack power has to sum over the list.
    gun->bullets = {bullet, bullet};

    struct Case {
        const char* what;
        std::int32_t base, shots, maxShots, power, perLevel;
        float mult;
        int bulletsCost, unlockCost, bulletPower, attack, upgradeCost;
    };
    // In the plain case the costs are 100 + 3 x 1 = 103 and 100 + 2 x 1 = 102, the bullet power is
    // 10 + 3 x 2 = 16, and the attack is 2 bullets x 16 x 5 shots = 160. With 2000000000 per level
    // the power would be 6000000010, so it stops at kMax.
    const Case cases[] = {
        {"plain", 100, 5, 10, 10, 2, 1.0f, 103, 102, 16, 160, 900},
        {"huge multiplier", 100, 5, 10, 10, 2, 1e30f, kMax, kMax, 16, 160, 900},
        {"huge negative multiplier", 100, 5, 10, 10, 2, -1e30f, 0, 0, 16, 160, 900},
        {"base at the top", kMax, 5, 10, 10, 2, 1.0f, kMax, kMax, 16, 160, 900},
        {"huge power per level", 100, 5, 10, 10, 2000000000, 1.0f, 103, 102, kMax, kMax, 900},
        {"huge shot counts", 100, kMax, kMax, 10, 2, 1.0f, 103, 102, 16, kMax, kMax},
    };
    for (const Case& k : cases) {
        // Refilled for each case while the config and gun stay the same, so the values have to be
        // read at each call and not when the objects are built.
        remote.ints = {{"base", k.base},
                       {"shots", k.shots},
                       {"max_shots", k.maxShots},
                       {"power", k.power},
                       {"per_level", k.perLevel}};
        remote.floats = {{"mult", k.mult}};
        EXPECT_EQ(c.GetBulletsUpgradeCost(3), k.bulletsCost) << k.what;
        EXPECT_EQ(c.GetUnlockRandomWeaponCost(3), k.unlockCost) << k.what;
        EXPECT_EQ(gun->GetBulletPower(0, 3), k.bulletPower) << k.what;
        EXPECT_EQ(gun->GetAttackPower(3, 0), k.attack) << k.what;
        EXPECT_EQ(gun->GetUpgradeCost(3, 0), k.upgradeCost) << k.what;
    }
}

// Builds a stage table whose patterns are named by position: Table({5, 10}) holds p0 from stage 5
// and p1 from stage 10. There are four names, so it takes at most four starts.
InGameSettings Table(std::initializer_list<int> starts) {
    InGameSettings s;
    const char* names[] = {"p0", "p1", "p2", "p3"};
    int i = 0;
    for (int start : starts) {
        auto p = std::make_shared<EnemySpawnPattern>();
        p->name = names[i++];
        s.SpawnPatterns.push_back({start, p});
    }
    return s;
}

TEST(GameConfig, FindSpawnPatternPicksTheRangeHoldingTheStage) {
    InGameSettings s = Table({0, 10, 20});
    struct Case {
        int stage;
        const char* pattern;
    };
    // Each start belongs to its own range: stage 9 is still p0 and stage 10 is p1. The last range
    // has no end, so stage 500 gets p2.
    for (Case c : {Case{0, "p0"}, Case{9, "p0"}, Case{10, "p1"}, Case{19, "p1"}, Case{20, "p2"},
                   Case{500, "p2"}}) {
        EXPECT_EQ(s.FindSpawnPattern(c.stage).name, c.pattern) << "stage " << c.stage;
    }
    InGameSettings late = Table({5, 10});
    EXPECT_EQ(late.FindSpawnPattern(3).name, "p1");  // before the first entry: the last pattern
    EXPECT_EQ(late.FindSpawnPattern(7).name, "p0");
    EXPECT_EQ(Table({0}).FindSpawnPattern(42).name, "p0");
    EXPECT_THROW(InGameSettings{}.FindSpawnPattern(0), std::logic_error);
}

TEST(GameConfig, InitializeIndexesGunsAndCharactersByName) {
    GameConfig c;
    for (const char* name : {"Submachine Gun", "Shotgun"}) {
        auto g = std::make_shared<Gameplay::Gun>();
        g->name = name;
        c.Guns.push_back(g);
    }
    auto dash = std::make_shared<Gameplay::Character>();
    dash->name = "Dash";
    c.Characters.push_back(dash);
    c.Initialize();
    // Compares handles, so the lookup has to return the same asset and not an equal copy.
    EXPECT_EQ(c.GetGun("Shotgun"), c.Guns[1]);
    EXPECT_EQ(c.GetCharacter("Dash"), dash);
    EXPECT_THROW(c.GetGun("Laser"), std::out_of_range);

    GameConfig copy = c;  // the entry's private copy shares the assets
    // The copy comes from a config that was already initialized, so a second run must not mistake
    // the names indexed before for repeats.
    copy.Initialize();
    EXPECT_EQ(copy.GetGun("Shotgun"), c.Guns[1]);

    // The same asset listed twice counts as a repeated name, even though there is only one Dash
    // object.
    c.Characters.push_back(dash);
    EXPECT_THROW(c.Initialize(), std::invalid_argument);
}

}  // namespace
}  // namespace Ombrel::Model
