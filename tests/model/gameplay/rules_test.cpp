// rules_test.cpp -- health, power and shot formulas; gun and wall numbers built on them.
#include "model/gameplay/rules.h"

#include <gtest/gtest.h>

#include "model/gameplay/bullets_display_config.h"
#include "model/gameplay/stage_results.h"
#include "model/gameplay/wall.h"
#include "test_assets.h"

namespace Ombrel::Model::Gameplay {
namespace {

using Ombrel::Gameplay::Rules;

struct Modifiers {
    float PowerMultiplier = 1.0f;
    std::int32_t ExtraShots = 0;
};

class RulesTest : public ::testing::Test {
protected:
    void TearDown() override { Rules::ClearModifiers(); }
};

TEST_F(RulesTest, MonsterHealthRoundsHalvesToEven) {
    struct Case {
        int baseHealth;
        float multiplier;
        int stage;
        int expected;
    };
    const Case cases[] = {
        {10, 1.5f, 1, 15}, {5, 1.5f, 1, 8},                               // 7.5 -> 8
        {3, 1.5f, 1, 4},                                                  // 4.5 -> 4
        {10, 1.1f, 0, 10}, {10, 2.0f, 3, 80}, {1, 2.0f, 40, 2147483647},  // capped, not wrapped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::MonsterHealth(c.baseHealth, c.multiplier, c.stage), c.expected)
            << c.baseHealth << " x " << c.multiplier << "^" << c.stage;
    }
}

TEST_F(RulesTest, BulletPowerRoundsUpAfterTheBoosterFactor) {
    Modifiers m;
    Rules::SetModifiers(m);
    EXPECT_EQ(Rules::BulletPower(10, 2, 3), 16);
    m.PowerMultiplier = 1.5f;                     // live: no re-install needed
    EXPECT_EQ(Rules::BulletPower(3, 0, 0), 5);    // 4.5 -> 5
    EXPECT_EQ(Rules::BulletPower(10, 1, 1), 17);  // 16.5 -> 17
    m.PowerMultiplier = 1.25f;
    EXPECT_EQ(Rules::BulletPower(4, 0, 0), 5);  // exact stays
    EXPECT_EQ(Rules::BulletPower(5, 0, 0), 7);  // 6.25 -> 7
}

TEST_F(RulesTest, NumberOfShotsCapsBeforeAddingBoosterShots) {
    Modifiers m;
    Rules::SetModifiers(m);
    EXPECT_EQ(Rules::NumberOfShots(5, 2, 10), 7);
    EXPECT_EQ(Rules::NumberOfShots(5, 20, 10), 10);
    m.ExtraShots = 3;
    EXPECT_EQ(Rules::NumberOfShots(5, 20, 10), 13);  // above the cap

    auto gun = Testing::MakeGun("g", 5, 10);
    EXPECT_EQ(gun->GetShots(99), 13);
}

TEST_F(RulesTest, NoModifiersMeansNoBooster) {
    EXPECT_EQ(Rules::BulletPower(3, 0, 0), 3);
    EXPECT_EQ(Rules::NumberOfShots(1, 0, 5), 1);
}

TEST_F(RulesTest, GunUpgradeCostFollowsPowerLevelAndShots) {
    auto gun = std::const_pointer_cast<Gun>(Testing::MakeGun("g", 5, 10));
    gun->bulletCostModifier = 1.0f;
    EXPECT_EQ(gun->GetUpgradeCost(0, 0), 750);
    EXPECT_EQ(gun->GetUpgradeCost(3, 0), 900);
    gun->bulletCostModifier = 0.5f;
    EXPECT_EQ(gun->GetUpgradeCost(0, 1), 450);  // 150 x 6 x 0.5
    gun->bulletCostModifier = 0.003f;
    EXPECT_EQ(gun->GetUpgradeCost(0, 0), 2);  // 2.25 -> 2
}

TEST_F(RulesTest, AttackPowerSumsEveryBulletOfEveryShot) {
    auto gun = Testing::MakeGun("fan", 4, 10, 3);  // 3 bullets of 10 + 2 per level
    EXPECT_EQ(gun->GetBulletPower(1, 2), 14);
    EXPECT_EQ(gun->GetAttackPower(2, 1), 3 * 14 * 5);
}

TEST_F(RulesTest, NewWallHasTenHitPointsAndCostsSevenHundredAtLevelTwo) {
    Wall wall;
    EXPECT_EQ(wall.GetHitPoints(0), 10);
    EXPECT_EQ(wall.GetHitPoints(4), 14);
    EXPECT_EQ(wall.GetUpgradeCost(0), 500);
    EXPECT_EQ(wall.GetUpgradeCost(2), 700);
}

TEST_F(RulesTest, StageResultsStartUnsetAndCountStats) {
    StageResults r;
    EXPECT_EQ(r.LastSelectedGunId, "null");
    EXPECT_EQ(r.LastStage, -1);
    r.AddToStat("kills", 3);
    r.AddToStat("kills", 2);
    EXPECT_EQ(r.stats.at("kills"), 5);
}

TEST_F(RulesTest, BulletMaterialsChangeBodyEveryLevelAndGlowEveryCycle) {
    BulletsDisplayConfig d;
    d.BulletMaterials = {"b0", "b1", "b2"};
    d.BulletGfxMaterials = {"g0", "g1"};
    EXPECT_EQ(d.ForPowerLevel(0), (Ombrel::Gameplay::BulletMaterials{"b0", "g0"}));
    EXPECT_EQ(d.ForPowerLevel(4), (Ombrel::Gameplay::BulletMaterials{"b1", "g1"}));
    EXPECT_EQ(d.ForPowerLevel(6), (Ombrel::Gameplay::BulletMaterials{"b0", "g0"}));
    EXPECT_EQ(BulletsDisplayConfig{}.ForPowerLevel(3), (Ombrel::Gameplay::BulletMaterials{}));
}

}  // namespace
}  // namespace Ombrel::Model::Gameplay
