// The challenge target: every contact a bounce, one hit each, the sprite of the hits left.
#include "gameplay/enemies/target_behaviour.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "gameplay/board/layers.h"
#include "gameplay/shooting/player.h"
#include "tests/gameplay/enemies/column_shot.h"
#include "tests/gameplay/support/match_fixture.h"

namespace Ombrel::Gameplay {
namespace {

using Testing::MatchFixture;

TEST(Target, OfHealthThreeShowsThreeTwoOneAndDiesOnTheThirdContact) {
    MatchFixture m(
        {Testing::MakeGun("Rifle", Testing::MakeBulletTemplate("bullet_basic"), {0.0f}, 1, 5)});
    auto kind = Testing::MakeEnemy("enemy_target", 3, {"piece_target"});
    Piece& piece = m.Spawn(kind, 5, 2);
    auto* target = piece.EnemyGraphic()->GetComponent<TargetBehaviour>();
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->healthSprites.size(), 3u);
    EXPECT_EQ(piece.GetObject().Layer(), Layers::Shield);
    EXPECT_EQ(piece.EnemyGraphic()->Layer(), Layers::Shield);
    EXPECT_EQ(target->ShownEntry(), 2);  // three hits left

    // A real bullet of power 5: one contact, one hit, no damage of its own.
    const float x = Testing::ArmUnderColumn(m, 2);
    int bounces = 0;
    auto count = piece.OnBulletBouncedOnShield.Subscribe([&](Piece&) { ++bounces; });
    ASSERT_TRUE(m.GetPlayer().ShootAt({x, 2.0f}));
    m.StepSeconds(0.8);
    EXPECT_EQ(bounces, 1);
    EXPECT_EQ(piece.Health(), 2);
    EXPECT_EQ(target->ShownEntry(), 1);

    piece.BulletBouncedOnShield();
    EXPECT_EQ(piece.Health(), 1);
    EXPECT_EQ(target->ShownEntry(), 0);
    EXPECT_TRUE(piece.IsAlive());
    piece.BulletBouncedOnShield();
    EXPECT_FALSE(piece.IsAlive());
    EXPECT_EQ(target->ShownEntry(), 0);  // the last look stays while it breaks
}

}  // namespace
}  // namespace Ombrel::Gameplay
