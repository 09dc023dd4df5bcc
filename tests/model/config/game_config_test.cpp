// game_config_test.cpp -- costs, the stage table and id lookups of the game configuration.
#include "model/config/game/game_config.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_remote.h"

namespace Ombrel::Model {
namespace {

using Gameplay::EnemySpawnPattern;
using Gameplay::RemoteFloat;
using Gameplay::RemoteInt;

TEST(GameConfig, BulletUpgradeCostAddsTheFlooredMultiplierPerLevel) {
    GameConfig c;
    c.BulletsUpgradeBaseCost = RemoteInt::Fixed(100);
    struct Case {
        float multiplier;
        int level;
        int expected;
    };
    for (Case k :
         {Case{1.5f, 0, 100}, Case{1.5f, 3, 104}, Case{150.0f, 2, 400}, Case{0.1f, 10, 101}}) {
        c.BulletsUpgradeMultiplier = RemoteFloat::Fixed(k.multiplier);
        EXPECT_EQ(c.GetBulletsUpgradeCost(k.level), k.expected) << k.multiplier << " x " << k.level;
    }
}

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
    ScopedRemoteSource scope(remote);
    remote.ints["bullets_base"] = 250;
    GameConfig c;
    c.BulletsUpgradeBaseCost = RemoteInt("bullets_base", 100);
    c.BulletsUpgradeMultiplier = RemoteFloat::Fixed(10.0f);
    EXPECT_EQ(c.GetBulletsUpgradeCost(1), 260);
}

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
    EXPECT_EQ(c.GetGun("Shotgun"), c.Guns[1]);
    EXPECT_EQ(c.GetCharacter("Dash"), dash);
    EXPECT_THROW(c.GetGun("Laser"), std::out_of_range);

    GameConfig copy = c;  // the entry's private copy shares the assets
    copy.Initialize();
    EXPECT_EQ(copy.GetGun("Shotgun"), c.Guns[1]);

    c.Characters.push_back(dash);
    EXPECT_THROW(c.Initialize(), std::invalid_argument);
}

}  // namespace
}  // namespace Ombrel::Model
