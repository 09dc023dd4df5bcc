// Board geometry and the piece: placement, the staggered step to the wall, damage, graphics.
#include <gtest/gtest.h>

#include "gameplay/board/board.h"
#include "gameplay/board/layers.h"
#include "gameplay/board/piece.h"
#include "gameplay/board/piece_spawner.h"
#include "gameplay/common/sprite_animator.h"
#include "tests/gameplay/support/match_fixture.h"

namespace Ombrel::Gameplay {
namespace {

using Testing::MatchFixture;

// Checks the board's cell geometry and then a piece through its life: placement, stepping down,
// taking damage, choosing its look and dying. Each test builds a MatchFixture, spawns pieces into
// its scene and moves time on with Step or StepSeconds. Many effects come in two parts: the state
// changes at the call, while movement, events and fading popups follow over later frames. The
// tests therefore look both right after a call and again once time has passed.
TEST(Board, CellCentresAndRectangleFollowTheCorners) {
    MatchFixture m;
    Board& b = m.GetBoard();
    EXPECT_EQ(b.columns, 6);
    EXPECT_EQ(b.rows, 9);
    const engine::Rect r = b.Rectangle();
    EXPECT_FLOAT_EQ(r.y, 6.0f);  // the aim's upper limit is the top edge
    EXPECT_NEAR(r.width, 6.6f, 1e-4f);
    EXPECT_NEAR(r.height, 9.9f, 1e-4f);
    // The row comes first, then the column. Cells are 1.1 wide and high, so column 3 is centred
    // 3.5 cells from the left edge and row 2 is centred 2.5 cells below the top, at 6.0 - 2.75 =
    // 3.25.
    const engine::Vector2 c = b.GetTilePosition(2, 3);
    EXPECT_NEAR(c.x, r.x + 1.1f * 3.5f, 1e-4f);
    EXPECT_NEAR(c.y, 6.0f - 1.1f * 2.5f, 1e-4f);
    // Outside the grid the same rule extrapolates.
    EXPECT_NEAR(b.GetTilePosition(9, 0).y, 6.0f - 1.1f * 9.5f, 1e-4f);
}

TEST(Piece, StandsOnItsCellAndBossesSpanTheirColumns) {
    MatchFixture m;
    Piece& one = m.Spawn(m.normal, 2, 3);
    const engine::Vector3 p = one.GetTransform().Position();
    const engine::Vector2 cell = m.GetBoard().GetTilePosition(2, 3);
    EXPECT_NEAR(p.x, cell.x, 1e-4f);
    EXPECT_NEAR(p.y, cell.y, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, -2.0f);

    Piece& boss = m.Spawn(m.boss, 0, 1);
    // A boss spawned at column 1 covers columns 1 and 2, so it stands halfway between their
    // centres and not on its own cell's centre.
    const float mid = (m.GetBoard().GetTilePosition(0, 1).x + m.GetBoard().GetTilePosition(0, 2).x) / 2;
    EXPECT_NEAR(boss.GetTransform().Position().x, mid, 1e-4f);
}

TEST(Piece, AWaveRowBecomesOnePiecePerFilledCell) {
    MatchFixture m;
    // Value-initialised, so the cells not filled below have no type and must produce no piece.
    Model::Gameplay::WaveRow row{};
    row[0].Type = m.normal;
    row[2].Type = m.boss;
    row[2].Shielded = true;
    row[5].Type = m.normal;
    row[5].Exploding = true;
    const auto pieces = SpawnRow(m.scene, &m.board.pieces.Get()->GetTransform(), row, 3, 0, m.GetBoard());
    ASSERT_EQ(pieces.size(), 3u);
    // The result is indexed by filled cells, not by columns: cells 0, 2 and 5 become pieces 0, 1
    // and 2.
    EXPECT_EQ(pieces[1]->Column(), 2);
    EXPECT_TRUE(pieces[1]->isBoss);
    EXPECT_FALSE(pieces[0]->isBoss);
    EXPECT_TRUE(pieces[2]->IsExploding());
    EXPECT_EQ(pieces[0]->Stage(), 3);
}

TEST(Piece, StepFromTheLastRowReachesTheWallHalfASecondLater) {
    MatchFixture m;
    Piece& piece = m.Spawn(m.normal, 8, 0);
    std::vector<std::pair<std::string, float>> events;
    auto a = piece.OnAdvance.Subscribe([&](Piece&) { events.push_back({"advance", m.Now()}); });
    auto w = piece.OnPieceReachedWall.Subscribe([&](Piece&) { events.push_back({"wall", m.Now()}); });
    m.Step();
    const float ordered = m.Now();
    // The row number changes inside this call, but the move takes half a second, and both events
    // wait for its end. Nothing has been raised after 0.45 s; both have been after 0.55 s, the
    // advance before the wall.
    piece.Advance();
    EXPECT_EQ(piece.Row(), 9);  // at once
    m.StepSeconds(0.45);
    EXPECT_TRUE(events.empty());
    m.StepSeconds(0.1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "advance");
    EXPECT_EQ(events[1].first, "wall");
    // Time moves in whole frames, so the event can land slightly off the exact half second.
    EXPECT_NEAR(events[0].second - ordered, 0.5f, 1.5 * Testing::kFrame);
    // Row 9 is one past the last row; its position comes from the same rule, 6.0 - 1.1 * 9.5 =
    // -4.45.
    EXPECT_NEAR(piece.GetTransform().Position().y, m.GetBoard().GetTilePosition(9, 0).y, 1e-4f);
}

TEST(Piece, StepsOfManyPiecesAllEndTogetherThoughTheyStartStaggered) {
    MatchFixture m;
    std::vector<Piece*> pieces;
    int finished = 0;
    std::vector<Subscription> subs;
    for (int c = 0; c < 6; ++c) {
        pieces.push_back(&m.Spawn(m.normal, 1, c));
        // The subscriptions are kept in the vector because a handler is removed as soon as its
        // Subscription is destroyed.
        subs.push_back(pieces.back()->OnAdvance.Subscribe([&](Piece&) { ++finished; }));
    }
    for (Piece* p : pieces) p->Advance();
    m.StepSeconds(0.25);
    // Counts the pieces that have left row 1. Height falls as the row grows, and the small margin
    // keeps rounding from counting as movement.
    int moved = 0;
    for (Piece* p : pieces)
        moved += p->GetTransform().Position().y < m.GetBoard().GetTilePosition(1, 0).y - 1e-4f;
    EXPECT_LT(moved, 6);  // some still wait for their turn
    EXPECT_EQ(finished, 0);
    // Brings the total to 0.55 s, just past the half second in which every step must end, however
    // late it started.
    m.StepSeconds(0.3);
    EXPECT_EQ(finished, 6);
}

TEST(Piece, DamageAnyAmountUpdatesHealthPopupAndReactions) {
    struct Case {
        int damage;
        int health;
        const char* popup;
        const char* animatorState;  // "Hit" while alive; a lethal hit plays no hit reaction
    };
    // From 10 health: 10 - 4 = 6, 10 - 0 = 10 and 10 - 25 = -15. Health is not clamped at zero,
    // and a hit of zero still raises the event and shows its popup.
    for (const Case& c : {Case{4, 6, "-4", "Hit"}, Case{0, 10, "0", "Hit"},
                          Case{25, -15, "-25", "Idle"}}) {
        SCOPED_TRACE(c.damage);
        // Built anew for each case so that every hit lands on a piece with full health.
        MatchFixture m;
        Piece& piece = m.Spawn(m.normal, 0, 0);
        m.Step();
        int damaged = 0;
        auto s = piece.OnPieceDamaged.Subscribe([&](Piece&) { ++damaged; });
        piece.Damage(c.damage);
        EXPECT_EQ(piece.Health(), c.health);
        EXPECT_EQ(damaged, 1);
        auto* canvas = piece.GetObject().GetTransform().Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        auto* hp = piece.GetObject().GetComponentInChildren<WorldText>();
        ASSERT_NE(hp, nullptr);
        EXPECT_EQ(hp->text, std::to_string(c.health));  // overkill shows the negative value
        auto texts = piece.GetObject().GetComponentsInChildren<WorldText>(true);
        bool popupShown = false;
        // Name, text and full opacity must all hold for the same text, so the health number or a
        // faded popup cannot satisfy the check.
        for (auto* t : texts) popupShown |= t->GetObject().Name() == "DamageText" && t->text == c.popup && t->alpha == 1.0f;
        EXPECT_TRUE(popupShown);
        auto* animator = piece.EnemyGraphic()->GetComponentInChildren<SpriteAnimator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->CurrentState(), c.animatorState);
        // The same text pointers are read again after the wait: the popup disappears by fading its
        // alpha, and its object stays on the piece.
        m.StepSeconds(0.6);
        for (auto* t : texts) {
            if (t->GetObject().Name() == "DamageText") {
                EXPECT_FLOAT_EQ(t->alpha, 0.0f);  // faded out
            }
        }
    }
}

TEST(Piece, AFlyingEnemyReactsWithItsFace) {
    MatchFixture m;
    auto flyer = Testing::MakeEnemy("enemy_flying", 10, {"piece_flying"});
    Piece& piece = m.Spawn(flyer, 0, 0);
    m.Step();
    // One point out of 10 is not lethal, so the hit reaction may play. For this enemy it plays on
    // the animator of the Face child.
    piece.Damage(1);
    auto* face = piece.EnemyGraphic()->GetTransform().Find("Face");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetObject().GetComponent<SpriteAnimator>()->CurrentState(), "Hit");
}

TEST(Piece, WritingHealthRefreshesTheDisplayQuietly) {
    MatchFixture m;
    Piece& piece = m.Spawn(m.normal, 0, 0);
    m.Step();
    int events = 0;
    auto s = piece.OnPieceDamaged.Subscribe([&](Piece&) { ++events; });
    // Sets the number and the bar, 3 / 10 = 0.3, without raising OnPieceDamaged, so listeners do
    // not take it for a hit.
    piece.SetHealth(3);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(piece.GetObject().GetComponentInChildren<WorldText>()->text, "3");
    EXPECT_FLOAT_EQ(piece.GetObject().GetComponentInChildren<WorldBar>()->fillAmount, 0.3f);
}

TEST(Piece, GraphicsCycleEveryNStagesThroughTheTemplates) {
    MatchFixture m;  // CycleGraphicsEveryNStages = 5, three templates
    const char* expected[] = {"piece_normal_1", "piece_normal_2", "piece_normal_3", "piece_normal_1"};
    // Twenty stages cover each of the three templates for five stages and then the wrap: stage / 5
    // is 3 for stages 15 to 19, which is the first template again.
    for (int stage = 0; stage < 20; ++stage) {
        Piece& piece = m.Spawn(m.normal, 0, 0, stage);
        ASSERT_NE(piece.EnemyGraphic(), nullptr);
        EXPECT_EQ(piece.EnemyGraphic()->Name(), expected[stage / 5]) << "stage " << stage;
        // Removed at once so that the next stage's piece does not share the cell with this one.
        engine::DestroyImmediate(&piece.GetObject());
    }
}

TEST(Piece, TintComesFromTheColourCycleByStageAndOffset) {
    MatchFixture m;  // cycle red, green, blue
    EXPECT_EQ(m.Spawn(m.normal, 0, 0, 0).TintColor(), engine::Color::Red());
    // Stage 4 runs past the end of the three colours and wraps: 4 % 3 = 1, which is green.
    EXPECT_EQ(m.Spawn(m.normal, 0, 1, 4).TintColor(), engine::Color::Green());
}

TEST(Piece, ShieldAndBombShowOnlyWhenTheCellAsksForThem) {
    MatchFixture m;
    Piece& plain = m.Spawn(m.normal, 0, 0, 0, false);
    Piece& shielded = m.Spawn(m.normal, 0, 1, 0, true);
    auto shieldOf = [](Piece& p) { return p.EnemyGraphic()->GetTransform().Find("Shield"); };
    // The shield child exists on a plain piece too and is merely switched off, so its presence
    // alone says nothing; the active flag does.
    EXPECT_FALSE(shieldOf(plain)->GetObject().ActiveSelf());
    EXPECT_TRUE(shieldOf(shielded)->GetObject().ActiveSelf());
    EXPECT_EQ(shieldOf(shielded)->GetObject().Layer(), Layers::Shield);
    EXPECT_EQ(shielded.EnemyGraphic()->Layer(), Layers::Piece);
    EXPECT_FALSE(plain.EnemyGraphic()->GetTransform().Find("Bomb")->GetObject().ActiveSelf());
}

TEST(Piece, DeathHidesTheGraphicAndLeavesTheGoldPopup) {
    MatchFixture m;
    Piece& piece = m.Spawn(m.normal, 0, 0);
    m.Step();
    piece.Damage(50);
    // The reward is laid out before Die. Die switches off only the graphic, while the piece's own
    // object stays active and carries the gold text, still fully opaque 0.3 s later.
    piece.LayoutGoldReward(7);
    EXPECT_FLOAT_EQ(piece.Die(), 1.0f);
    EXPECT_FALSE(piece.EnemyGraphic()->ActiveSelf());
    m.StepSeconds(0.3);
    bool goldShown = false;
    for (auto* t : piece.GetObject().GetComponentsInChildren<WorldText>())
        goldShown |= t->GetObject().Name() == "CoinsText" && t->text == "+7" && t->alpha == 1.0f;
    EXPECT_TRUE(goldShown);
}

}  // namespace
}  // namespace Ombrel::Gameplay
