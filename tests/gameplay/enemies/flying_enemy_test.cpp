// The flying enemy: hidden and out of reach until it arrives, in after one or two steps, out
// on the third step after arriving.
#include "gameplay/enemies/flying_enemy_behaviour.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gameplay/common/sprite_animator.h"
#include "gameplay/shooting/player.h"
#include "tests/gameplay/enemies/column_shot.h"
#include "tests/gameplay/support/match_fixture.h"

namespace Ombrel::Gameplay {
namespace {

using Testing::MatchFixture;

struct Flyer {
    Piece* piece = nullptr;
    FlyingEnemyBehaviour* flying = nullptr;
    engine::SceneObject* graphic = nullptr;
    bool CanvasShown() const { return piece->CanvasRoot()->ActiveSelf(); }
};

Flyer SpawnFlyer(MatchFixture& m, int row, int col) {
    auto kind = Testing::MakeEnemy("enemy_flying", 8, {"piece_flying"});
    Flyer f;
    f.piece = &m.Spawn(kind, row, col);
    f.graphic = f.piece->EnemyGraphic();
    f.flying = f.graphic ? f.graphic->GetComponent<FlyingEnemyBehaviour>() : nullptr;
    return f;
}

// One step of the piece, played to its end.
void Step(MatchFixture& m, Flyer& f) {
    f.piece->Advance();
    m.StepSeconds(0.55);
}

TEST(FlyingEnemy, IsHiddenWithItsHealthUntilItArrives) {
    MatchFixture m;
    Flyer f = SpawnFlyer(m, 0, 2);
    ASSERT_NE(f.flying, nullptr);
    EXPECT_GE(f.flying->stepsBeforeAppearing, 0);
    EXPECT_LT(f.flying->stepsBeforeAppearing, 3);
    EXPECT_EQ(f.flying->stepsToLeave, 3);
    EXPECT_FALSE(f.graphic->ActiveSelf());
    EXPECT_FALSE(f.CanvasShown());
    EXPECT_FALSE(f.flying->IsPresent());
}

struct ArrivalCase {
    int drawn;
    int arrivesAfter;  // steps
};

class FlyerArrivals : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(FlyerArrivals, ComeAfterTheirStepsFlyInAndLeaveOnTheThirdStepAfter) {
    const ArrivalCase c = GetParam();
    MatchFixture m;
    Flyer f = SpawnFlyer(m, 0, 2);
    f.flying->stepsBeforeAppearing = c.drawn;
    for (int i = 1; i < c.arrivesAfter; ++i) {
        Step(m, f);
        EXPECT_FALSE(f.graphic->ActiveSelf()) << "step " << i;
    }
    Step(m, f);
    // Arriving: in sight at once, coming from the left, flapping; its health shows on landing.
    ASSERT_TRUE(f.graphic->ActiveSelf());
    EXPECT_TRUE(f.flying->spawned);
    EXPECT_TRUE(f.flying->IsFlying());
    EXPECT_LT(f.graphic->GetTransform().LocalPosition().x, -1.0f);
    auto* animator = f.graphic->GetComponentInChildren<SpriteAnimator>();
    EXPECT_EQ(animator->CurrentState(), FlyingEnemyBehaviour::ANIM_STATE_FLY);
    EXPECT_FALSE(f.CanvasShown());
    auto* body =
        f.graphic->GetTransform().Find("Body")->GetObject().GetComponent<engine::SpriteRenderer>();
    const int flyingOrder = body->sortingOrder;
    m.StepSeconds(FlyingEnemyBehaviour::FLY_TIME + 0.05);
    EXPECT_LT(body->sortingOrder, flyingOrder);  // over the other pieces only while it flies
    EXPECT_FALSE(f.flying->IsFlying());
    EXPECT_NEAR(f.graphic->GetTransform().LocalPosition().x, 0.0f, 1e-4f);
    EXPECT_EQ(animator->CurrentState(), FlyingEnemyBehaviour::ANIM_STATE_IDLE);
    EXPECT_TRUE(f.CanvasShown());
    EXPECT_TRUE(f.flying->IsPresent());
    // Two steps stay, the third flies off to the right.
    Step(m, f);
    Step(m, f);
    EXPECT_TRUE(f.flying->IsPresent());
    Step(m, f);
    EXPECT_FALSE(f.flying->IsPresent());
    EXPECT_FALSE(f.CanvasShown());
    EXPECT_TRUE(f.flying->IsFlying());
    m.StepSeconds(FlyingEnemyBehaviour::FLY_TIME + 0.05);
    EXPECT_FALSE(f.graphic->ActiveSelf());
    EXPECT_GT(f.graphic->GetTransform().LocalPosition().x, 1.0f);
    // Unseen, the piece keeps stepping down and the enemy does not come back.
    const int row = f.piece->Row();
    Step(m, f);
    EXPECT_EQ(f.piece->Row(), row + 1);
    EXPECT_FALSE(f.graphic->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(FlyingEnemy, FlyerArrivals,
                         ::testing::Values(ArrivalCase{0, 1}, ArrivalCase{1, 1}, ArrivalCase{2, 2}),
                         [](const auto& info) {
                             return "Drew" + std::to_string(info.param.drawn);
                         });

TEST(FlyingEnemy, BulletsPassWhereItWillArriveAndHitItOnceItIsThere) {
    MatchFixture m(
        {Testing::MakeGun("Rifle", Testing::MakeBulletTemplate("bullet_basic"), {0.0f}, 1, 5)});
    Flyer f = SpawnFlyer(m, 5, 2);
    f.flying->stepsBeforeAppearing = 1;
    const float x = Testing::ArmUnderColumn(m, 2);
    Player& p = m.GetPlayer();
    ASSERT_TRUE(p.ShootAt({x, 2.0f}));
    m.StepSeconds(1.0);
    EXPECT_EQ(f.piece->Health(), 8);
    Step(m, f);
    m.StepSeconds(FlyingEnemyBehaviour::FLY_TIME + 0.05);
    m.StepSeconds(3.0);  // the first bullet is back
    ASSERT_TRUE(p.ShootAt({x, 2.0f}));
    m.StepSeconds(1.0);
    EXPECT_LT(f.piece->Health(), 8);
}

}  // namespace
}  // namespace Ombrel::Gameplay
