// The bomb a piece carries: its wall damage, its blast on the pieces around and the chain.
#include "gameplay/status_effects/bomb.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/look/enemy_kind_templates.h"
#include "gameplay/status_effects/enemy_bomb_explosion.h"
#include "tests/gameplay/match/controller_fixture.h"

namespace Ombrel::Gameplay {
namespace {

using Testing::ControllerFixture;
using Testing::MakeEnemy;

// A piece outside any match, as a wave cell makes it.
Piece& SpawnCell(ControllerFixture& m, const Model::Gameplay::Asset<Model::Gameplay::Enemy>& e,
                 int row, int col, bool exploding) {
    engine::SceneObject& obj = ObjectTemplates::Of(m.scene).Instantiate(
        TemplateNames::PIECE, &m.board.pieces.Get()->GetTransform());
    Piece& piece = *obj.GetComponent<Piece>();
    Model::Gameplay::EnemySpawn spawn;
    spawn.Type = e;
    spawn.Exploding = exploding;
    piece.Initialize(spawn, 0, row, col, *m.board.board.Get());
    return piece;
}

// An enemy that hits the wall for 3.
Model::Gameplay::Asset<Model::Gameplay::Enemy> Strong() {
    auto e = std::make_shared<Model::Gameplay::Enemy>(*MakeEnemy("enemy_strong", 10, 1, 2));
    e->damageStrength = 3;
    return e;
}

// A kill as the match makes it: the dead piece's graphic goes at once.
void Kill(Piece& piece) {
    auto hide = piece.OnPieceDamaged.Subscribe([](Piece& p) {
        if (p.Health() <= 0)
            p.Die();
    });
    piece.Damage(piece.Health());
}

TEST(Bomb, ACarrierHitsTheWallTwiceAsHardAndAHiddenBombNeverStarts) {
    ControllerFixture m;
    const auto strong = Strong();
    Piece& carrier = SpawnCell(m, strong, 1, 1, true);
    Piece& plain = SpawnCell(m, strong, 1, 3, false);
    m.Step();
    EXPECT_EQ(carrier.DamageStrength(), 6);
    EXPECT_EQ(plain.DamageStrength(), 3);
    // The plain piece dies without a blast.
    Kill(plain);
    m.StepSeconds(0.5);
    EXPECT_TRUE(m.scene.FindObjectsOfType<EnemyBombExplosion>().empty());
}

TEST(Bomb, ACarrierWithStrengthThreeTakesSixFromTheWallOfAMatch) {
    Testing::MatchSetup s;
    s.rows = 5;
    s.waves = {"n.....", "......", "......", "......"};
    ControllerFixture f(s);
    f.Start();
    ASSERT_TRUE(f.WaitForAim());
    const auto strong = Strong();
    Model::Gameplay::EnemySpawn cell;
    cell.Type = strong;
    cell.Exploding = true;
    ASSERT_NE(f.Gc().AddPiece(cell, 4, 4), nullptr);  // on the last row
    f.Step();
    ASSERT_TRUE(f.SkipTurn());
    ASSERT_TRUE(f.RunUntil([&] { return f.Hud().wallDamagePopups > 0; }, 5.0));
    EXPECT_EQ(f.M().wallHealth, 4);
    EXPECT_EQ(f.results->stats["DamageTaken"], 6);
}

struct BlastCase {
    const char* name;
    int maxHealth;
    int health;
    int after;
    bool dies;
};

class Blasts : public ::testing::TestWithParam<BlastCase> {};

TEST_P(Blasts, TakeAFifthOfEachReachedPiecesOwnMaximumTruncated) {
    const BlastCase c = GetParam();
    ControllerFixture m;
    auto kind = MakeEnemy("enemy_kind", c.maxHealth, 1, 2);
    Piece& carrier = SpawnCell(m, m.normal, 4, 2, true);
    Piece& beside = SpawnCell(m, kind, 4, 3, false);
    Piece& diagonal = SpawnCell(m, kind, 3, 1, false);
    Piece& far = SpawnCell(m, kind, 4, 4, false);  // two cells away
    beside.SetHealth(c.health);
    diagonal.SetHealth(c.health);
    far.SetHealth(c.health);
    int besideEvents = 0;
    auto count = beside.OnPieceDamaged.Subscribe([&](Piece&) { ++besideEvents; });
    m.Step();
    Kill(carrier);
    ASSERT_EQ(m.scene.FindObjectsOfType<EnemyBombExplosion>().size(), 1u);
    m.Step(3);
    for (Piece* p : {&beside, &diagonal}) {
        EXPECT_EQ(p->Health(), c.after);
        EXPECT_EQ(p->IsAlive(), !c.dies);
    }
    EXPECT_EQ(besideEvents, 1);  // also for a blow of 0, and once for body and shield alike
    EXPECT_EQ(far.Health(), c.health);
    m.StepSeconds(1.0);
    EXPECT_TRUE(m.scene.FindObjectsOfType<EnemyBombExplosion>().empty());  // played and gone
}

INSTANTIATE_TEST_SUITE_P(Bomb, Blasts,
                         ::testing::Values(BlastCase{"MaxTwelveWithTwoLeftDies", 12, 2, 0, true},
                                           BlastCase{"MaxFourTakesNothing", 4, 4, 4, false},
                                           BlastCase{"MaxTwentyLosesFour", 20, 15, 11, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bomb, ACarrierKilledByABlastExplodesInTurn) {
    ControllerFixture m;
    auto frail = MakeEnemy("enemy_frail", 5, 1, 2);  // a blast takes 1
    Piece& first = SpawnCell(m, m.normal, 4, 1, true);
    Piece& second = SpawnCell(m, frail, 4, 2, true);
    Piece& beyond = SpawnCell(m, m.normal, 4, 3, false);  // out of the first blast's reach
    second.SetHealth(1);
    auto dies = second.OnPieceDamaged.Subscribe([](Piece& p) {
        if (p.Health() <= 0)
            p.Die();
    });
    m.Step();
    Kill(first);
    m.Step(3);
    EXPECT_FALSE(second.IsAlive());
    m.Step(3);
    EXPECT_EQ(beyond.Health(), 8);  // 10 less a fifth
}

}  // namespace
}  // namespace Ombrel::Gameplay
