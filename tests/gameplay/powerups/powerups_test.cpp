// powerups_test.cpp -- the six powerups on a live match: whom they strike, how hard, and when
// they let the match go on.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/core/random.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/powerups/backup_mine.h"
#include "gameplay/powerups/backup_rocket.h"
#include "gameplay/powerups/blob.h"
#include "gameplay/powerups/half_board_targets.h"
#include "gameplay/powerups/powerup_actions.h"
#include "gameplay/status_effects/frozen_enemy.h"
#include "gameplay/status_effects/poisoned.h"
#include "tests/gameplay/powerups/powerup_fixture.h"

namespace Ombrel::Gameplay::Testing {
namespace {

using State = GameController::State;

// Reduces targets to their cells, dropping order and duplicates. A set as large as its list
// therefore means that no cell was chosen twice.
std::set<std::pair<int, int>> Cells(const std::vector<PositionAndEnemy>& list) {
    std::set<std::pair<int, int>> out;
    for (const auto& t : list)
        out.insert({t.X, t.Y});
    return out;
}

// Pieces come first and empty cells only fill the list up to half the board. With no pieces that
// gives 27 cells; 30 pieces are already more than half, so all of them are taken and no empty cell
// is.
TEST(HalfBoardTargets, ThirtyPiecesAreExactlyTheThirtyCellsAndAnEmptyBoardHalfOfIt) {
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    const Board& board = *p.f.board.board.Get();
    // ActivePieces may still hold the handle of the piece Ready took off; it must not count as a
    // target.
    EXPECT_EQ(Cells(HalfBoardTargets(board, p.f.Gc().ActivePieces())).size(), 27u);

    auto tough = p.Enemy(1000);
    std::set<std::pair<int, int>> pieces;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 6; ++column) {
            p.Place(tough, column, row);
            pieces.insert({column, row});
        }
    const auto targets = HalfBoardTargets(board, p.f.Gc().ActivePieces());
    EXPECT_EQ(targets.size(), 30u);
    EXPECT_EQ(Cells(targets), pieces);
    for (const auto& t : targets) {
        // Asserted first, because the next check reads through the pointer.
        ASSERT_NE(t.Enemy.Get(), nullptr);
        EXPECT_EQ(std::make_pair(t.Enemy.Get()->Column(), t.Enemy.Get()->Row()),
                  std::make_pair(t.X, t.Y));
    }
}

TEST(HalfBoardTargets, AWideBossCountsAtItsOwnCellOnly) {
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    // Two wide, so it covers (2, 3) and (3, 3) but is placed at (2, 3).
    p.Place(p.Enemy(30, 2), 2, 3);
    const auto targets = HalfBoardTargets(*p.f.board.board.Get(), p.f.Gc().ActivePieces());
    ASSERT_EQ(targets.size(), 27u);
    int withPiece = 0;
    for (const auto& t : targets) {
        withPiece += t.Enemy.Get() ? 1 : 0;
        // An empty target must not name the boss's own cell, or that cell would be struck twice.
        if (!t.Enemy.Get()) {
            EXPECT_NE(std::make_pair(t.X, t.Y), std::make_pair(2, 3));
        }
    }
    EXPECT_EQ(withPiece, 1);  // (3, 3) may come as an empty cell
}

TEST(BomberPowerup, OnAnEmptyBoardDropsTwentySevenBombsAndHurtsNothing) {
    PowerupFixture p(PowerupFixture::Empty(), false);  // no match started: nothing on the board
    // Run directly and not through UsePowerup, as no match is in its aiming turn here. The handle
    // tells when the routine is done.
    engine::Routine run = Powerups::Run(*Bomber(), p.f.Gc());
    engine::RoutineHandle running = p.f.Gc().StartRoutine(std::move(run));
    ASSERT_TRUE(p.f.RunUntil([&] { return !running.IsRunning(); }, 5.0));
    EXPECT_EQ(p.sounds["sfx_bomber"], 1);
    EXPECT_EQ(p.sounds["sfx_bomb"], 27);
    EXPECT_EQ(PowerupStats::Of(p.f.scene).damage, 0);
    EXPECT_EQ(p.Runs("powerup_bomber"), 1);
}

TEST(BomberPowerup, TakesAThirdOfAMaximumHealthRoundedUpAndBossesAThirdOfThat) {
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    Piece& ten = p.Place(p.Enemy(10), 0, 1);
    Piece& boss = p.Place(p.Enemy(30, 2), 2, 2);
    Piece& hundred = p.Place(p.Enemy(100), 5, 3);
    // The boss share below applies only if the two-wide piece really counts as a boss, so that is
    // settled first.
    ASSERT_TRUE(boss.isBoss);
    ASSERT_TRUE(p.Use(Bomber()));
    EXPECT_EQ(ten.Health(), 10 - 4);   // ceil(3.4)
    EXPECT_EQ(boss.Health(), 30 - 4);  // ceil(3.4 / 3 x 3)
    EXPECT_EQ(hundred.Health(), 100 - 34);
    // Three pieces still draw the full 27 bombs.
    EXPECT_EQ(p.sounds["sfx_bomb"], 27);
    // The sum of the three losses, 4 + 4 + 34, so bombs on empty cells add nothing.
    EXPECT_EQ(PowerupStats::Of(p.f.scene).damage, 42);
}

TEST(MineFieldPowerup, ThirtyPiecesGetAMineEachAndNoEmptyCellDoes) {
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    // Enough health to survive: a mine takes 800 of 1000, and the 200 left show that each piece
    // was hit just once.
    auto tough = p.Enemy(1000);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 6; ++column)
            p.Place(tough, column, row);
    ASSERT_TRUE(p.Use(Mines()));
    // A few more frames for the mines to go off under the pieces.
    p.f.Step(3);
    // Each went off under its piece: none is left waiting.
    EXPECT_TRUE(p.f.scene.FindObjectsOfType<BackupMine>().empty());
    for (Piece* piece : p.Pieces())
        EXPECT_EQ(piece->Health(), 1000 - 800);
}

TEST(MineFieldPowerup, EmptyCellsKeepTheirMinesForPiecesThatStepOntoThem) {
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    Piece& seven = p.Place(p.Enemy(7), 4, 1);
    ASSERT_TRUE(p.Use(Mines()));
    p.f.Step(3);
    EXPECT_EQ(seven.Health(), 7 - 6);  // ceil(5.6)
    // One piece leaves 26 of the 27 targets empty, and only the mine under the piece has gone off.
    ASSERT_EQ(p.f.scene.FindObjectsOfType<BackupMine>().size(), 26u);
    // Waiting mines do not hold the match back from the next aim.
    EXPECT_EQ(p.f.M().turn, State::Aiming);
}

// One piece and the health a single mine must take from it. A width of 2 makes a boss, which loses
// a tenth of what an ordinary piece does: 8 of 100 against 80.
struct MineCase {
    const char* name;
    int health;
    int width;
    int loses;
};

class MineDamage : public ::testing::TestWithParam<MineCase> {};

TEST_P(MineDamage, TakesItsShareOfTheMaximumHealthRoundedUp) {
    const MineCase c = GetParam();
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    Piece& piece = p.Place(p.Enemy(c.health, c.width), 2, 3);
    // A single mine made by hand, without the powerup, so its damage is measured alone.
    engine::SceneObject& mine =
        ObjectTemplates::Of(p.f.scene).Instantiate("backup_mine", &p.f.Gc().GetTransform());
    // GetTilePosition takes the row first, so (3, 2) is the cell of the piece placed at column 2,
    // row 3.
    const engine::Vector2 cell = p.f.board.board.Get()->GetTilePosition(3, 2);
    mine.GetTransform().SetPosition({cell.x, cell.y - Powerups::MINE_DROP, 0.0f});
    p.f.Step(3);
    EXPECT_EQ(piece.Health(), c.health - c.loses);
    EXPECT_TRUE(p.f.scene.FindObjectsOfType<BackupMine>().empty());
    EXPECT_EQ(p.sounds["sfx_mine_blast"], 1);
}

// The last argument names each case after its name field. Those names become part of the test
// names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(MineFieldPowerup, MineDamage,
                         ::testing::Values(MineCase{"BossOfAHundred", 100, 2, 8},
                                           MineCase{"PieceOfSeven", 7, 1, 6},
                                           MineCase{"PieceOfAHundred", 100, 1, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

// Half of five is 2.5, which goes up to 3, and the pieces placed first are taken first.
TEST(FreezePowerup, HalfOfFivePiecesFreezesTheThreeOldest) {
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    auto e = p.Enemy(50);
    std::vector<Piece*> pieces;
    for (int i = 0; i < 5; ++i)
        pieces.push_back(&p.Place(e, i, 2));
    ASSERT_TRUE(p.Use(Freeze(0.5f)));
    EXPECT_EQ(p.sounds["sfx_freeze"], 1);
    // Compares presence with i < 3, so a missing frost on the first three fails as well as a stray
    // one on the last two. The frost is a child object of its piece, hence the search in children.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pieces[i]->GetObject().GetComponentInChildren<FrozenEnemy>() != nullptr, i < 3)
            << "piece " << i;
}

TEST(RocketsPowerup, ARocketInAnEmptyColumnLeavesAboveSevenAndThePowerupWaitsForAllSix) {
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    Piece& target = p.Place(p.Enemy(100), 3, 2);
    // Started here and not through Use, so that the condition below can look at the rockets on
    // every frame of the run.
    p.f.Gc().StartRoutine(p.f.Gc().UsePowerup(Rockets()));
    int most = 0;
    // Starts far below the board, so the first rocket seen replaces it.
    float highest = -100.0f;
    bool endedWithRocketsLeft = false;
    ASSERT_TRUE(p.f.RunUntil(
        [&] {
            const auto rockets = p.f.scene.FindObjectsOfType<BackupRocket>();
            most = std::max(most, static_cast<int>(rockets.size()));
            for (auto* r : rockets)
                highest = std::max(highest, r->GetTransform().LocalPosition().y);
            // Seen on the very frame the match leaves the powerup state, when no rocket may
            // remain.
            if (p.f.M().turn != State::UsingPowerup && !rockets.empty())
                endedWithRocketsLeft = true;
            return p.f.M().turn != State::UsingPowerup;
        },
        10.0));
    EXPECT_FALSE(endedWithRocketsLeft);
    EXPECT_EQ(most, 6);
    EXPECT_GT(highest, 6.0f);                                   // flew past the board
    EXPECT_LT(highest, BackupRocket::MAX_LOCAL_HEIGHT + 0.5f);  // and went right after seven
    EXPECT_EQ(target.Health(), 100 - 67);                       // one rocket in its column
    EXPECT_EQ(p.sounds["sfx_rocket"], 6);
}

TEST(RocketsPowerup, RocketsStillFlyingAreRemovedWhenTheMatchAdvances) {
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    // Released by a box during a turn: they fly beside it.
    engine::Routine run = Powerups::Run(*Rockets(), p.f.Gc());
    // Started without UsePowerup, so the match is never put in the powerup state and the turn can
    // end while the rockets fly.
    p.f.Gc().StartRoutine(std::move(run));
    p.f.Step(20);
    // Makes sure rockets are in the air after 20 frames; without them the final check would pass
    // for nothing.
    ASSERT_FALSE(p.f.scene.FindObjectsOfType<BackupRocket>().empty());
    p.f.Gc().DestroyActiveBullets();  // the turn ends: the match advances
    ASSERT_EQ(p.f.M().turn, State::Advancing);
    // The removal is given one frame after the state change.
    p.f.Step();
    EXPECT_TRUE(p.f.scene.FindObjectsOfType<BackupRocket>().empty());
}

TEST(RobotLasersPowerup, EveryPieceTakesTheLaserOnceAndBossesLess) {
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    // The pieces stand in opposite corners, columns 0 and 5 and rows 0 and 8, so the lasers must
    // reach the whole board.
    Piece& left = p.Place(p.Enemy(100), 0, 0);
    Piece& right = p.Place(p.Enemy(100), 5, 8);
    Piece& boss = p.Place(p.Enemy(300, 2), 0, 4);
    ASSERT_TRUE(p.Use(Lasers()));
    EXPECT_EQ(left.Health(), 100 - 80);
    EXPECT_EQ(right.Health(), 100 - 80);
    // A boss takes a third of the ordinary 0.8. As a float that is slightly over 0.26666667, so
    // the product lands just above 80 and rounding up gives 81.
    EXPECT_EQ(boss.Health(), 300 - 81);  // ceil(0.26666668 x 300)
    EXPECT_EQ(p.sounds["sfx_lasers"], 1);
}

TEST(BlobPowerup, TheBlobPoisonsWhatItTouchesForTenTurnsWithADoseAtOnce) {
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    // Every cell the blob may land on (columns 1-3, rows 1-6) and around it.
    auto e = p.Enemy(50);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 5; ++column)
            p.Place(e, column, row);
    ASSERT_TRUE(p.Use(Blob()));
    p.f.Step(3);
    int poisoned = 0;
    for (Piece* piece : p.Pieces()) {
        // Goes through every Poisoned on the piece, so one that was poisoned twice would count
        // twice and show in the sums below.
        for (auto* status : piece->GetObject().GetComponents<Poisoned>()) {
            ++poisoned;
            EXPECT_EQ(status->PoisonDamage, 10);
            EXPECT_EQ(status->RemoveAfterRounds, Gameplay::Blob::POISON_ROUNDS);
        }
    }
    // The landing cell varies, so the number of pieces touched is not fixed, only that there is at
    // least one.
    EXPECT_GE(poisoned, 1);
    EXPECT_EQ(p.f.scene.FindObjectsOfType<Gameplay::Blob>().size(),
              1u);  // the goo stays on the board
    // Exactly one dose of 10 for each poisoning: the first comes at once and no second has
    // followed yet.
    EXPECT_EQ(PowerupStats::Of(p.f.scene).damage, 10 * poisoned);
}

TEST(BackupBox, AKilledBoxReleasesOneOfTheCharactersPowerups) {
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    auto boxType = p.Enemy(5, 1, "piece_backup_box");
    Piece& box = p.Place(boxType, 2, 2);
    std::vector<std::string> order;
    // Subscribed after the box was placed, so this handler runs after the box's own and can see
    // whether the release has already happened.
    auto match = box.OnPieceDamaged.Subscribe([&](Piece&) {
        order.push_back("after box: runs " +
                        std::to_string(p.Runs("powerup_rockets") + p.Runs("powerup_bomber")));
    });
    // Exactly the box's health, so this one hit kills it.
    box.Damage(5);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "after box: runs 1");  // the box heard the kill first
    // The match goes on with its own turn (the empty board advances).
    EXPECT_NE(p.f.M().turn, State::UsingPowerup);
    box.Damage(5);  // a dying box is not opened twice
    // The two counts are added because the box may pick either of Dash's powerups, the rockets or
    // the bomber.
    EXPECT_EQ(p.Runs("powerup_rockets") + p.Runs("powerup_bomber"), 1);
}

TEST(Poisoned, FiveAtTheEndOfTheTurnAndThenGone) {
    PowerupFixture p;
    ASSERT_TRUE(p.Ready());
    Piece& piece = p.Place(p.Enemy(40), 5, 0);
    // Only the damage is set, so the poison keeps its default length, which the checks below show
    // to be a single turn.
    Poisoned& poison = piece.GetObject().AddComponent<Poisoned>();
    poison.PoisonDamage = 5;
    ASSERT_TRUE(p.f.SkipTurn());
    ASSERT_TRUE(p.f.WaitForAim());
    EXPECT_EQ(piece.Health(), 35);
    EXPECT_TRUE(piece.GetObject().GetComponents<Poisoned>().empty());
    // A second turn shows that the dose is not repeated once the status is gone: the piece stays
    // at 40 - 5 = 35.
    ASSERT_TRUE(p.f.SkipTurn());
    ASSERT_TRUE(p.f.WaitForAim());
    EXPECT_EQ(piece.Health(), 35);
}

}  // namespace
}  // namespace Ombrel::Gameplay::Testing
