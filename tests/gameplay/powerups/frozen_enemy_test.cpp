// frozen_enemy_test.cpp -- frost on a piece: the shatter after each hit, stacked freezes, and
// frost that ends with the piece.
#include "gameplay/status_effects/frozen_enemy.h"

#include <gtest/gtest.h>

#include "gameplay/common/object_templates.h"
#include "tests/gameplay/powerups/powerup_fixture.h"

namespace Ombrel::Gameplay::Testing {
namespace {

struct Frost : ::testing::Test {
    PowerupFixture p;
    Piece* piece = nullptr;
    Bullet* bullet = nullptr;

    void SetUp() override {
        ASSERT_TRUE(p.Ready());
        piece = &p.Place(p.Enemy(100), 2, 2);
        bullet = &p.f.FallingBullet(9.0f);
        bullet->damage = 10;
    }
    FrozenEnemy& FreezeOnce() {
        engine::SceneObject& o =
            ObjectTemplates::Of(p.f.scene).Instantiate("status_frozen", &piece->GetTransform());
        return *o.GetComponent<FrozenEnemy>();
    }
    void Hit() { piece->DamageWith(bullet, bullet->damage, piece->GetTransform().Position()); }
};

TEST_F(Frost, AFrozenPieceLosesTenAtOnceAndSevenMoreWhenTheIceShatters) {
    FreezeOnce();
    Hit();
    EXPECT_EQ(piece->Health(), 90);
    p.f.Step();
    EXPECT_EQ(piece->Health(), 90);  // the shatter is still playing
    p.f.StepSeconds(0.5);
    EXPECT_EQ(piece->Health(), 83);
    EXPECT_EQ(p.sounds["sfx_ice_shatter"], 1);
}

TEST_F(Frost, TwoFreezesAddUp) {
    FreezeOnce();
    FreezeOnce().damageMultiplier = 0.5f;
    Hit();
    p.f.StepSeconds(0.5);
    EXPECT_EQ(piece->Health(), 100 - 10 - 7 - 5);
}

TEST_F(Frost, AHitThatKillsEndsTheFrost) {
    FrozenEnemy& frost = FreezeOnce();
    piece->SetHealth(10);
    Hit();
    EXPECT_FALSE(frost.GetObject().ActiveSelf());
    p.f.StepSeconds(0.5);
    EXPECT_EQ(piece->Health(), 0);  // no shatter on a dead piece
}

}  // namespace
}  // namespace Ombrel::Gameplay::Testing
