// game_controller_test.cpp -- whole turns of a match, frame by frame on the virtual clock.
#include "gameplay/match/game_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/msm/msm.h"
#include "framework/util/messager.h"
#include "gameplay/common/shooting_finished_msg.h"
#include "gameplay/shooting/wall_controller.h"
#include "model/main_machine/main_machine_state.h"
#include "model/main_machine/messages.h"
#include "presentation/hud/gameplay_view.h"
#include "tests/gameplay/match/controller_fixture.h"

namespace Ombrel::Gameplay::Testing {
namespace {

using State = GameController::State;

// Twelve shots leave 0.1 s apart, so the last is due about 1.1 s after the first, while each
// bullet is back before the next one leaves. The gun is then repeatedly without a bullet in flight
// in mid-volley, and an empty list of live bullets must not be taken for the end of the turn.
TEST(GameController, AVolleyAllBackBeforeItsLastShotEndsTheTurnWhenTheVolleyEnds) {
    MatchSetup s;
    s.waves = {"n.....", "n.....", "n....."};
    s.shots = 12;
    s.bulletSpeed = 300.0f;  // up to the ceiling and back within one shot's interval
    ControllerFixture f(s);
    f.Start();
    ASSERT_TRUE(f.WaitForAim());

    // Up to eleven of the twelve bullets can be back while the gun still fires; the twelfth comes
    // home after the volley or not at all, since the turn may already be over.
    int returnedDuringVolley = 0;
    float firedAt = -1.0f, advancedAt = -1.0f;
    // The boundary also reports bullets on their way up, so IsReturning filters those out, and
    // IsShooting limits the count to the volley itself.
    auto back = f.board.wallController.Get()->OnBulletTouchedWall.Subscribe([&](Bullet& b) {
        if (b.IsReturning() && f.GetPlayer().IsShooting())
            ++returnedDuringVolley;
    });
    auto fired = f.Gc().OnFiredGun.Subscribe([&] { firedAt = f.Now(); });
    auto advanced = f.Gc().OnAllBulletsReturned.Subscribe([&] { advancedAt = f.Now(); });
    const float shotAt = f.Now();
    ASSERT_TRUE(f.GetPlayer().ShootAt({0.3f, 2.0f}));  // straight up an empty column
    // Leaving Attacking is the end of the turn; five seconds is ample for a volley of little over
    // one.
    ASSERT_TRUE(f.RunUntil([&] { return f.M().turn != State::Attacking; }, 5.0));

    EXPECT_GE(returnedDuringVolley, 11);  // the turn went on while the gun kept firing
    // This also proves that firedAt was set: both times start at -1, and the equality below would
    // hold if neither event had fired.
    EXPECT_GT(firedAt - shotAt, 1.1f);    // twelve shots 0.1 s apart
    // The turn has to end in the very frame in which the volley ends, without waiting for one more
    // bullet to touch the boundary.
    EXPECT_FLOAT_EQ(advancedAt, firedAt);
    EXPECT_EQ(f.M().turn, State::Advancing);
    EXPECT_EQ(f.results->stats["FireGunSubmachine Gun"], 1);
}

// The place for the next turn is taken from the first falling bullet and limited to the columns of
// the board. The wall's event is invoked by hand here, so the test picks the order and the x of
// the bullets instead of waiting for real ones.
TEST(GameController, TheFirstBulletBackDecidesTheNextPlaceAndAShortTurnGoesBackToTheMiddle) {
    MatchSetup s;
    s.waves = {"n.....", "n.....", "n.....", "n....."};
    s.bulletSpeed = 20.0f;
    ControllerFixture f(s);
    f.Start();
    ASSERT_TRUE(f.ShootAt({0.3f, 2.0f}));
    // One frame puts the match into the attack before the hand-made touches arrive.
    f.Step();
    // Going up through the boundary: not coming back.
    Bullet& rising = f.FallingBullet(-1.0f);
    // The helper hands out a falling bullet; an upward velocity turns it into one that is just
    // leaving.
    rising.SetVelocity({0.0f, 5.0f});
    f.board.wallController.Get()->OnBulletTouchedWall.Invoke(rising);
    // Still the middle: a rising bullet must not claim the place, or the falling one after it
    // would come too late to count.
    EXPECT_EQ(f.M().nextPlayerStartPositionX, 0.0f);
    // Falling beyond the right column: its centre.
    f.board.wallController.Get()->OnBulletTouchedWall.Invoke(f.FallingBullet(5.0f));
    // Columns run from 0 to 5, one for each character of a wave string, so 5 is the rightmost. The
    // bullet at x = 5.0 lies beyond it and is pulled back to its centre.
    const float rightColumn = f.board.board.Get()->GetTilePosition(0, 5).x;
    EXPECT_FLOAT_EQ(f.M().nextPlayerStartPositionX, rightColumn);
    ASSERT_TRUE(f.WaitForAim());  // the real bullets came back near x = 0.3 and changed nothing
    EXPECT_NEAR(f.GetPlayer().GetTransform().Position().x, rightColumn, 1e-4f);

    // Cut short before any bullet is back: the shooter walks to the middle.
    ASSERT_TRUE(f.ShootAt({rightColumn, 2.0f}));
    f.Step();
    // Ends the turn with no bullet back, so nothing has chosen a place during this turn.
    f.Gc().DestroyActiveBullets();
    EXPECT_EQ(f.M().turn, State::Advancing);
    ASSERT_TRUE(f.WaitForAim());
    // The shooter stood at the right column when this turn began. A place kept over from the turn
    // before would leave it there instead of at 0.
    EXPECT_NEAR(f.GetPlayer().GetTransform().Position().x, 0.0f, 1e-4f);
}

// One timing scenario for the speed-up test; both times count from the end of the volley, not from
// the shot.
struct SpeedCase {
    const char* name;
    float hitAfter;     // seconds after the volley a surviving piece is hit; < 0: never
    float forcedAfter;  // seconds after the volley the turn is cut short
};

// Holds no state: each case builds its own ControllerFixture, so no clock or match carries over
// from one case to the next.
class SpeedUps : public ::testing::TestWithParam<SpeedCase> {};

// Two rules meet here: the turn is cut short two seconds after the last hit, but not before the
// second speed-up has happened. Without a hit the two seconds are long over at 7 s, so the cut
// follows the second speed-up directly; a hit at 6 s moves it to 6 + 2 = 8 s.
TEST_P(SpeedUps, ComeAtTwoAndAHalfAndSevenSecondsAndTheTurnEndsTwoSecondsAfterTheLastHit) {
    const SpeedCase c = GetParam();
    MatchSetup s;
    s.waves = {"n.....", "n....."};
    s.shots = 1;
    s.bulletSpeed = 0.05f;  // crawls: never back, never a hit by itself
    ControllerFixture f(s);
    f.Start();
    float firedAt = -1.0f;
    // The end of the volley is the zero point for the times below, so it is recorded from the
    // event and not from the call to ShootAt.
    auto fired = f.Gc().OnFiredGun.Subscribe([&] { firedAt = f.Now(); });
    ASSERT_TRUE(f.ShootAt({0.3f, 2.0f}));
    ASSERT_TRUE(f.RunUntil([&] { return firedAt >= 0.0f; }, 1.0));
    ASSERT_EQ(f.Gc().ActiveBullets().size(), 1u);
    // With one shot there is one bullet, and its speed stands for the speed of the volley.
    Bullet* bullet = f.Gc().ActiveBullets()[0].Get();

    bool hit = false;
    float speedAt4 = 0.0f, speedAt16 = 0.0f;
    // The predicate runs frame by frame and does three jobs: it deals the planned hit, notes the
    // speeds and watches for the end of the turn.
    ASSERT_TRUE(f.RunUntil(
        [&] {
            const float t = f.Now() - firedAt;
            // The hit flag lets the blow fall once. Repeating it would keep moving the time of the
            // last hit and put off the forced end.
            if (c.hitAfter >= 0.0f && !hit && t >= c.hitAfter) {
                hit = true;
                Piece* piece = f.Gc().ActivePieces()[0].Get();
                // One point of damage has to leave the piece alive, since clearing the board would
                // end the turn by another route.
                piece->DamageWith(bullet, 1, piece->GetTransform().Position());
            }
            // Zero means not read yet, so the speed is taken in the first frame that shows the new
            // count and then left alone.
            if (f.M().speedUps == 1 && speedAt4 == 0.0f)
                speedAt4 = bullet->speed;
            if (f.M().speedUps == 2 && speedAt16 == 0.0f)
                speedAt16 = bullet->speed;
            return f.M().turn != State::Attacking;
        },
        15.0));
    // Events can only be seen on frame boundaries, so a time may be off by one frame; the extra
    // millisecond absorbs float rounding.
    const float frame = static_cast<float>(kFrame) + 1e-3f;
    EXPECT_NEAR(f.LogTime("speedx4") - firedAt, GameController::TIME_TO_SPEED_BULLETS, frame);
    EXPECT_NEAR(f.LogTime("speedx16") - firedAt, GameController::TIME_TO_SPEED_BULLETS_AGAIN,
                frame);
    // Two frames of slack, because the forced end comes at least one frame after the second
    // speed-up when both fall due together at 7 s.
    EXPECT_NEAR(f.LogTime("FORCE ADVANCE!") - firedAt, c.forcedAfter, 2.0f * frame);
    EXPECT_GT(f.LogTime("FORCE ADVANCE!"), f.LogTime("speedx16"));  // never in the same frame
    EXPECT_FLOAT_EQ(speedAt4, 0.05f * 4.0f);
    // Both factors apply to the original speed: 0.05 * 16 = 0.8. Multiplying the already raised
    // 0.2 by 16 would give 3.2.
    EXPECT_FLOAT_EQ(speedAt16, 0.05f * 16.0f);
    EXPECT_EQ(f.M().turn, State::Advancing);
}

INSTANTIATE_TEST_SUITE_P(GameController, SpeedUps,
                         ::testing::Values(SpeedCase{"NoHit", -1.0f, 7.0f},
                                           SpeedCase{"HitAtSix", 6.0f, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The message needs a gap of four waves since it was last shown. A clear that stays silent must
// not restart that gap: if the one at wave 5 did, the one at wave 6 would be silent too.
TEST(GameController, LinesClearedShowsAtWaveTwoNotThreeWavesLaterButAtWaveSix) {
    MatchSetup s;
    // Ten rows keep the six turns below clear of the last row, where emptying the board would win
    // the match instead of advancing it.
    s.waves = std::vector<std::string>(10, "x.....");
    ControllerFixture f(s);
    f.Start();
    const char* plan = "scsscc";  // per aim from wave 1: skip or clear
    std::vector<int> shownAt;
    // The plan is read up to its terminating zero, and aim doubles as the expected wave number
    // because each turn brings one row.
    for (int aim = 1; plan[aim - 1]; ++aim) {
        ASSERT_TRUE(f.WaitForAim());
        ASSERT_EQ(f.M().wave, aim);
        // Taken before the turn is ended, so the comparison below sees only messages caused by
        // this turn.
        const int before = f.CountMessage("msg_lines_cleared");
        if (plan[aim - 1] == 's') {
            f.Gc().DestroyActiveBullets();
        } else {
            f.KillAll();
            // Killing the last piece ends the turn inside the call, with no frame in between.
            EXPECT_EQ(f.M().turn, State::Advancing);
        }
        f.Step();
        if (f.CountMessage("msg_lines_cleared") > before)
            shownAt.push_back(aim);
    }
    // Cleared at 2, 5 and 6: shown at 2, not at 5 (3 waves later), at 6 (4 later).
    EXPECT_EQ(shownAt, (std::vector<int>{2, 6}));
}

// Two skipped turns bring out the third and last row. The checks after the first skip make sure
// that neither the music nor the message comes a row early.
TEST(GameController, TheLastRowBringsTheBossMusicItsMessageAndArrivesOneRowLower) {
    MatchSetup s;
    s.waves = {"n.....", "...n..", "n.B..."};
    ControllerFixture f(s);
    f.Start();
    ASSERT_TRUE(f.SkipTurn());
    ASSERT_TRUE(f.WaitForAim());
    EXPECT_EQ(f.Music(), "music_match");
    EXPECT_EQ(f.CountMessage("msg_boss"), 0);
    ASSERT_TRUE(f.SkipTurn());
    ASSERT_TRUE(f.WaitForAim());
    EXPECT_EQ(f.Music(), "music_boss");
    EXPECT_EQ(f.CountMessage("msg_boss"), 1);
    const auto& pieces = f.Gc().ActivePieces();
    // One piece each from the first two rows and two from the last. The list keeps the order of
    // arrival, so indices 2 and 3 belong to the last row, from left to right.
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[2].Get()->Row(), 1);  // the last row's normal piece
    EXPECT_EQ(pieces[3].Get()->Row(), 2);  // the boss, one lower
    EXPECT_TRUE(pieces[3].Get()->isBoss);
}

// Stage 12 is taken back to 10, and the level shown counts from there: stage 10 reads as level 1
// and stage 11 as level 2.
TEST(GameController, EndlessFromStageTwelveStartsAtTenShowsLevelOneAndMovesOnAfterFiveWaves) {
    MatchSetup s;
    s.mode = GameMode::Endless;
    s.stage = 12;
    ControllerFixture f(s);
    f.Start();
    EXPECT_EQ(f.M().stage, 10);
    EXPECT_EQ(f.Gc().WaveCount(), GameController::ENDLESS_WAVE_COUNT);
    EXPECT_EQ(f.Hud().levelNumber, 1);
    EXPECT_TRUE(f.Hud().levelCounterShown);
    EXPECT_FALSE(f.Hud().wavePanelShown);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(f.SkipTurn());
    ASSERT_TRUE(f.WaitForAim());
    // Three skipped turns after the first row give wave 4, the last one that still belongs to the
    // starting stage.
    EXPECT_EQ(f.M().wave, 4);
    EXPECT_EQ(f.M().stage, 10);
    ASSERT_TRUE(f.SkipTurn());
    ASSERT_TRUE(f.WaitForAim());
    EXPECT_EQ(f.M().wave, 5);
    // The stage moves on as the fifth wave arrives, so wave and stage change in the same advance.
    EXPECT_EQ(f.M().stage, 11);
    EXPECT_EQ(f.Hud().levelNumber, 2);
    EXPECT_EQ(f.Hud().endlessNewLevels, 1);
    EXPECT_EQ(f.Music(), "music_match");  // rows wrap around: never a last row
    // One piece from each of the five waves: the change of level leaves the older pieces on the
    // board.
    EXPECT_EQ(f.Gc().ActivePieces().size(), 5u);
}

// Endless rows wrap around forever: a pattern that never places an enemy must not spin the
// advance without ever giving a frame back.
TEST(GameController, EndlessWithAPatternThatPlacesNothingEndsTheMatchWithAnError) {
    // Two ways to place nothing: no rows at all, and rows made up only of blanks.
    const std::vector<std::vector<std::string>> patterns{{}, {"......", "......", "......"}};
    for (const auto& waves : patterns) {
        // Tags a failure with the number of rows, 0 or 3, so the two runs can be told apart.
        SCOPED_TRACE(waves.size());
        MatchSetup s;
        s.mode = GameMode::Endless;
        s.endlessWaves = waves;
        ControllerFixture f(s);
        // Both the capture and the subscription are in place before Start, because the match may
        // give up during its very first advance.
        engine::LogCapture capture;
        int victories = 0;
        auto v = f.Gc().OnGameVictory.Subscribe([&] { ++victories; });
        f.Start();
        f.StepSeconds(2.0);
        EXPECT_EQ(victories, 1);
        EXPECT_TRUE(capture.HasPart("spawned nothing"));
        // Aiming at an empty board would leave the player in a turn with nothing to hit.
        EXPECT_NE(f.M().turn, State::Aiming);
    }
}

// Each shot is ended by recalling the bullets, so the three targets survive throughout and the
// match can end only by running out of shots.
TEST(GameController, ChallengeCountsOneOfFiveToFiveOfFiveThenEnds) {
    MatchSetup s;
    s.mode = GameMode::Challenge;
    ControllerFixture f(s);
    int overs = 0;
    bool flag = false;
    f.Start();
    auto over = f.Gc().OnGameOver.Subscribe([&](bool b) {
        ++overs;
        flag = b;
    });
    EXPECT_TRUE(f.Hud().shotsCounterShown);
    for (int shot = 1; shot <= 5; ++shot) {
        ASSERT_TRUE(f.WaitForAim());
        EXPECT_EQ(f.Hud().shotsText, std::to_string(shot) + "/5");
        EXPECT_EQ(f.Hud().levelNumber, 1);
        EXPECT_EQ(f.Gc().ActivePieces().size(), 3u);
        f.Gc().DestroyActiveBullets();
    }
    // Long enough for the end to arrive and for a second game over, if there were one, to be
    // counted.
    f.StepSeconds(2.0);
    EXPECT_EQ(overs, 1);
    // The game over carries true here, and the challenge stage reached is stored even though the
    // match counts as lost.
    EXPECT_TRUE(flag);
    EXPECT_EQ(f.progress.maxChallengeStage, 1);
    EXPECT_EQ(f.progress.lastChallengeStage, 1);
    EXPECT_EQ(f.results->stats["GamesLost"], 1);
}

// Two shots are used up first, so the counter stands at 3/5 when the board is cleared. The next
// round must begin at 1/5 and not carry on with 4/5.
TEST(GameController, ClearingAChallengeRoundStartsTheNextWithAFullCount) {
    MatchSetup s;
    s.mode = GameMode::Challenge;
    ControllerFixture f(s);
    f.Start();
    ASSERT_TRUE(f.SkipTurn());
    ASSERT_TRUE(f.SkipTurn());
    ASSERT_TRUE(f.WaitForAim());
    EXPECT_EQ(f.Hud().shotsText, "3/5");
    // Targets do not step down.
    for (const auto& h : f.Gc().ActivePieces())
        EXPECT_GE(h.Get()->Row(), 1);
    f.KillAll();
    // Both conditions are needed: the stage number may change before the new targets are in place
    // and the player may aim.
    ASSERT_TRUE(f.RunUntil([&] { return f.M().stage == 2 && f.M().turn == State::Aiming; }, 5.0));
    EXPECT_EQ(f.Hud().shotsText, "1/5");
    EXPECT_EQ(f.Hud().levelNumber, 2);
    EXPECT_EQ(f.Gc().ActivePieces().size(), 3u);
    // Any slow motion from clearing the round has to be over by the time the next one can be
    // played.
    EXPECT_EQ(f.scene.GetTime().TimeScale(), 1.0f);
}

// One way of losing: the board and its waves, how many turns to let pass, and the value that
// OnGameOver should carry.
struct GameOverCase {
    const char* name;
    int rows;
    std::vector<std::string> waves;
    int skips;
    bool flag;
};

class GameOverFlag : public ::testing::TestWithParam<GameOverCase> {};

// The wall has a single point, so the first piece to step off the board ends the match. On three
// rows a piece that arrives on row 1 stands on row 2 after one skipped turn and is off the board
// after the second.
TEST_P(GameOverFlag, IsSetForABossOrWhenAllWavesAreOutAndTheRestStandOnTheLastRow) {
    const GameOverCase c = GetParam();
    MatchSetup s;
    s.rows = c.rows;
    s.waves = c.waves;
    s.wallBase = 1;
    ControllerFixture f(s);
    // Collected in a list rather than a single bool, so that a second game over shows up as a
    // wrong size.
    std::vector<bool> flags;
    f.Start();
    auto over = f.Gc().OnGameOver.Subscribe([&](bool b) { flags.push_back(b); });
    for (int i = 0; i < c.skips; ++i)
        ASSERT_TRUE(f.SkipTurn()) << i;
    f.StepSeconds(3.0);
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0], c.flag);
    EXPECT_EQ(f.M().turn, State::GameOver);
    EXPECT_EQ(f.Hud().wallHealth, 0);
    // The level in the log counts from 0, and the failure must be reported once for the whole
    // match.
    EXPECT_EQ(
        f.CountLog("GAMEANALYTICS: Progression fail. level: 0 wave: " + std::to_string(f.M().wave)),
        1);
}

// The first case loses with waves still to come and gives false. The boss case has just as many
// waves left but gives true. In the last case both waves are out, and the pieces still standing
// are on the last row.
INSTANTIATE_TEST_SUITE_P(
    GameController, GameOverFlag,
    ::testing::Values(
        GameOverCase{"NormalPieceMidStage", 3, {"n.....", "n.....", "n.....", "n....."}, 2, false},
        GameOverCase{"Boss", 3, {"B.....", "n.....", "n.....", "n....."}, 2, true},
        GameOverCase{"AllOutRestOnLastRow", 3, {"n.....", "nn...."}, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// With four rows the last one is row 3. The first piece has stepped off and broken the wall, which
// leaves pieces on rows 3, 2 and 1; the revive takes only the one on row 3.
TEST(GameController, AReviveRemovesExactlyTheLastRowAndSetsTheWallWhateverItsLevel) {
    MatchSetup s;
    s.rows = 4;
    s.waves = {"n.....", ".n....", "..n...", "...n..", "....n.", ".....n"};
    s.wallBase = -4;  // level 5 makes it 1
    s.wallLevel = 5;
    ControllerFixture f(s);
    bool over = false;
    f.Start();
    auto sub = f.Gc().OnGameOver.Subscribe([&](bool) { over = true; });
    EXPECT_EQ(f.M().wallHealth, 1);
    // The predicate also plays the match: whenever the player could aim, it ends the turn at once,
    // so the pieces walk down without a shot being fired.
    ASSERT_TRUE(f.RunUntil([&] {
        if (over)
            return true;
        if (f.M().turn == State::Aiming)
            f.Gc().DestroyActiveBullets();
        return false;
    }));
    f.StepSeconds(1.0);
    ASSERT_EQ(f.Gc().ActivePieces().size(), 3u);  // rows 3, 2, 1
    f.Gc().Revive();
    EXPECT_EQ(f.M().turn, State::Aiming);
    // The revived wall gets 7 as it stands. Adding the level on top, as happens at the start with
    // -4 + 5 = 1, would give 12.
    EXPECT_EQ(f.M().wallHealth, 7);
    EXPECT_EQ(f.Hud().wallHealth, 7);
    EXPECT_EQ(f.M().revives, 1);
    ASSERT_EQ(f.Gc().ActivePieces().size(), 2u);
    for (const auto& h : f.Gc().ActivePieces())
        EXPECT_LT(h.Get()->Row(), 3);
    // The match goes on.
    f.Gc().DestroyActiveBullets();
    // Reaching another aim proves that the lost state is fully undone, not just that the numbers
    // were reset.
    ASSERT_TRUE(f.WaitForAim());
}

// The coins expected for one kill in a given mode; the inputs are the same for each case and are
// set in the test.
struct PayoutCase {
    const char* name;
    GameMode mode;
    int coins;
};

class Payouts : public ::testing::TestWithParam<PayoutCase> {};

// The regular figure fits (10 + 1) * 1.5 * 2.0 = 33. Rounding down must wait until the end:
// flooring 16.5 after the gun would make it 16 * 2 = 32. The emergency figure fits one more factor
// of 1.5, with 49.5 floored to 49.
TEST_P(Payouts, AKillPaysTheFlooredProductOfGunBoosterAndMode) {
    const PayoutCase c = GetParam();
    MatchSetup s;
    s.mode = c.mode;
    s.goldReward = 10;
    s.coinsMultiplier = 1.5f;
    s.extraCoins = 1;
    s.boosterGold = 2.0f;
    ControllerFixture f(s);
    f.Start();
    ASSERT_TRUE(f.WaitForAim());
    EXPECT_EQ(f.Gc().KillReward(10), c.coins);
    f.KillAll();
    // The amount booked by a real kill must match what KillReward announced, so the two cannot
    // drift apart.
    EXPECT_EQ(f.results->earnedCoins, c.coins);
    EXPECT_EQ(f.results->enemiesDestroyed, 1);
    EXPECT_EQ(f.results->stats["EnemiesDestroyed"], 1);
}

INSTANTIATE_TEST_SUITE_P(GameController, Payouts,
                         ::testing::Values(PayoutCase{"Regular", GameMode::Regular, 33},
                                           PayoutCase{"Emergency", GameMode::Emergency, 49}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first clear only advances the match; the second comes after the last row and wins it. The
// win has a slow phase at a fifth of normal speed, which must be gone again afterwards.
TEST(GameController, ClearingTheLastWaveSlowsDownThenWinsOnceAndMovesTheStageOn) {
    MatchSetup s;
    s.waves = {"x.....", "x.x..."};
    ControllerFixture f(s);
    int victories = 0;
    f.Start();
    auto v = f.Gc().OnGameVictory.Subscribe([&] { ++victories; });
    EXPECT_EQ(f.progress.levelCurrentTry, 1);
    float slowest = 1.0f;
    for (int turn = 0; turn < 2; ++turn) {
        ASSERT_TRUE(f.WaitForAim());
        f.KillAll();
    }
    ASSERT_TRUE(f.RunUntil(
        [&] {
            // Sampled frame by frame, since the slow phase is over before the later checks run and
            // would leave no trace.
            slowest = std::min(slowest, f.scene.GetTime().TimeScale());
            return victories > 0;
        },
        10.0));
    // Another second would bring out a repeated victory, and it gives the time scale room to
    // return to 1.
    f.StepSeconds(1.0);
    EXPECT_EQ(victories, 1);
    EXPECT_NEAR(slowest, 0.2f, 1e-4f);
    EXPECT_EQ(f.scene.GetTime().TimeScale(), 1.0f);
    // The match already points at the next stage with its wave count and tries reset, whereas
    // LastStage in the results still names the stage just won, 0.
    EXPECT_EQ(f.M().stage, 1);
    EXPECT_EQ(f.M().wave, 0);
    EXPECT_EQ(f.progress.levelCurrentTry, 0);
    EXPECT_EQ(f.CountLog("#####VICTORY####"), 1);
    EXPECT_EQ(f.CountLog("GAMEANALYTICS: Progression start. level: 0 wave: 1"), 1);
    EXPECT_EQ(f.CountLog("GAMEANALYTICS: Progression Complete. level: 0 wave: 1"), 1);
    EXPECT_EQ(f.results->stats["GamesWon"], 1);
    EXPECT_EQ(f.results->stats["WavesPlayed"], 2);
    // One piece from the first row and two from the second.
    EXPECT_EQ(f.results->stats["EnemiesSpawned"], 3);
    EXPECT_EQ(f.results->enemiesDestroyed, 3);
    EXPECT_EQ(f.results->LastStage, 0);
    EXPECT_EQ(f.results->LastSelectedGunId, "Submachine Gun");
}

}  // namespace
}  // namespace Ombrel::Gameplay::Testing

namespace Ombrel::Gameplay::Testing {
namespace {

// A board, whether the action clears it, and what the match should do once the action is over.
struct PowerupCase {
    const char* name;
    std::vector<std::string> waves;
    bool killAll;
    GameController::State after;  // the state the frame after the powerup
    int victories;
};

class Powerups : public ::testing::TestWithParam<PowerupCase> {};

// The match stays in UsingPowerup for as long as the action runs, and what is left on the board is
// judged only after it.
TEST_P(Powerups, RunTheActionThenAimAdvanceOrWinByWhatIsLeft) {
    const PowerupCase c = GetParam();
    MatchSetup s;
    s.waves = c.waves;
    ControllerFixture f(s);
    int victories = 0;
    f.Start();
    auto v = f.Gc().OnGameVictory.Subscribe([&] { ++victories; });
    ASSERT_TRUE(f.WaitForAim());
    bool ran = false;
    // The action is a coroutine lambda. Its captures live in the closure and not in the coroutine
    // frame, so UsePowerup must keep the closure alive across the wait.
    f.Gc().StartRoutine(f.Gc().UsePowerup([&](GameController& gc) -> engine::Routine {
        EXPECT_EQ(gc.Match().turn, State::UsingPowerup);
        EXPECT_FALSE(gc.IsPlayerTurn());
        // Suspending makes the action span many frames, so a match that moved on before the action
        // finished would be noticed.
        co_await engine::WaitForSeconds(0.5f);
        if (c.killAll)
            f.KillAll();
        ran = true;
    }));
    // StartRoutine has already run the routine up to its first wait, so the state is visible
    // without stepping a frame.
    EXPECT_EQ(f.M().turn, State::UsingPowerup);
    ASSERT_TRUE(f.RunUntil([&] { return ran; }, 2.0));
    // Gives the enclosing routine time to resume after the action and choose the next state.
    f.Step(2);
    EXPECT_EQ(f.M().turn, c.after);
    EXPECT_EQ(victories, c.victories);
}

// A powerup routine is made now and started later: the action it runs must still be there.
TEST(GameController, APowerupRoutineKeepsItsActionUntilItRuns) {
    ControllerFixture f;
    f.Start();
    ASSERT_TRUE(f.WaitForAim());
    std::string ran;
    // Replaces the real effect with one that only notes the name, so the test depends on nothing
    // but the lifetime of the action.
    f.Gc().powerupExecutor = [&](const Model::Gameplay::PowerupsActions::PowerupAction& a,
                                 GameController&) -> engine::Routine {
        ran = a.name;
        co_return;
    };
    // Declared outside the block so that it outlives the local pointer: once the block closes,
    // only the routine can still be holding the action.
    engine::Routine routine;
    {
        auto blob = std::make_shared<Model::Gameplay::PowerupsActions::BlobPowerup>();
        blob->name = std::string(64, 'b');  // on the heap, so a freed action cannot pass
        routine = f.Gc().UsePowerup(blob);
    }
    f.Gc().StartRoutine(std::move(routine));
    f.Step(2);
    EXPECT_EQ(ran, std::string(64, 'b'));
}

// The three outcomes are to aim again, to bring in the next row, or to win. In the winning case
// the state is still UsingPowerup when the victory is counted.
INSTANTIATE_TEST_SUITE_P(
    GameController, Powerups,
    ::testing::Values(
        PowerupCase{"PiecesLeft", {"n.....", "n....."}, false, State::Aiming, 0},
        PowerupCase{"BoardEmptyWavesLeft", {"n.....", "n....."}, true, State::Advancing, 0},
        PowerupCase{"BoardEmptyAfterLastWave", {"n....."}, true, State::UsingPowerup, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Ombrel::Gameplay::Testing

namespace Ombrel::Gameplay::Testing {
namespace {

// An empty handle counts as inactive, so an expectation of true fails cleanly instead of following
// a null pointer.
bool Active(const engine::Handle<engine::SceneObject>& h) {
    return h.Get() && h.Get()->ActiveInHierarchy();
}

// Goes through the real view instead of the recorded HUD values: texts and panels are read from
// its widgets, and the turn is ended by its own button.
TEST(GameControllerHud, ARegularMatchFillsTheViewAndItsButtonsDriveTheMatch) {
    MatchSetup s;
    s.hud = true;
    s.rows = 3;
    s.waves = {"n.....", "n.....", "n.....", "n....."};
    ControllerFixture f(s);
    int pauses = 0;
    f.Start();
    auto pause = f.Gc().OnPause.Subscribe([&] { ++pauses; });
    UI::Gameplay::GameplayView& view = *f.presenter->ui.Get();
    ASSERT_TRUE(f.WaitForAim());
    // Stages count from 0 inside the match and from 1 on screen, so stage 0 reads "1" with "2" as
    // the next.
    EXPECT_EQ(view.currentStageText.Get()->GetText(), "1");
    EXPECT_EQ(view.nextStageText.Get()->GetText(), "2");
    EXPECT_TRUE(Active(view.wavePanel));
    EXPECT_FALSE(view.endlessLevel.Get()->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(view.challengesShotsText.Get()->GetObject().ActiveInHierarchy());
    EXPECT_EQ(view.currentWaveBar.Get()->CurrentWave(), 1);
    EXPECT_EQ(view.wallHealthText.Get()->GetText(), "10");
    EXPECT_EQ(view.attackPowerText.Get()->GetText(), std::to_string(f.Hud().attackPower));
    // The speaking character's panel is the only one switched on inside the message box.
    EXPECT_TRUE(view.ingameMessageDash.Get()->ActiveSelf());
    EXPECT_FALSE(view.ingameMessageKripp.Get()->ActiveSelf());

    view.pauseButton.Get()->onClick.Invoke();
    EXPECT_EQ(pauses, 1);
    view.destroyActiveBallsButton.Get()->onClick.Invoke();  // recall from aiming: the turn ends
    EXPECT_EQ(f.M().turn, GameController::State::Advancing);
    // The second turn to end. On three rows the first piece goes from row 1 to row 2 and then off
    // the board.
    ASSERT_TRUE(f.SkipTurn());
    // The first piece steps off the board: the wall shows 9 and the popup -1.
    ASSERT_TRUE(f.RunUntil([&] { return f.Hud().wallDamagePopups > 0; }, 5.0));
    EXPECT_EQ(view.wallHealthText.Get()->GetText(), "9");
    EXPECT_EQ(view.wallDamageText.Get()->GetText(), "-1");
    // Opaque at the moment of the hit, and fully transparent a second and a half later.
    EXPECT_FLOAT_EQ(view.wallDamageText.Get()->color.a, 1.0f);
    f.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(view.wallDamageText.Get()->color.a, 0.0f);  // faded out
}

// The reverse of the regular match: the wave panel is off and the level counter is on.
TEST(GameControllerHud, EndlessShowsTheLevelCounterInsteadOfTheWaves) {
    MatchSetup s;
    s.hud = true;
    s.mode = GameMode::Endless;
    s.stage = 12;
    ControllerFixture f(s);
    f.Start();
    UI::Gameplay::GameplayView& view = *f.presenter->ui.Get();
    ASSERT_TRUE(f.WaitForAim());
    EXPECT_FALSE(Active(view.wavePanel));
    EXPECT_TRUE(view.endlessLevel.Get()->GetObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace Ombrel::Gameplay::Testing

namespace Ombrel::Gameplay::Testing {
namespace {

// Presses the buttons in sequence on a single match, so the later numbers build on the earlier
// presses.
TEST(GameControllerDebugStrip, ButtonsRaiseWaveStagePowerShotsAndWinAtOnce) {
    MatchSetup s;
    s.debug = true;
    s.waves = {"n.....", "n.....", "n....."};
    ControllerFixture f(s);
    int victories = 0;
    f.Start();
    auto v = f.Gc().OnGameVictory.Subscribe([&] { ++victories; });
    UI::Gameplay::DebugGameplayView& d = *f.presenter->debugUi.Get();
    EXPECT_FALSE(d.GetObject().ActiveSelf());  // hidden until the debug tools show it
    ASSERT_TRUE(f.WaitForAim());
    // Read before the power button is pressed, because only a rise is expected and not a
    // particular value.
    const int attack = f.Hud().attackPower;
    d.powerUp.Get()->onClick.Invoke();
    d.shotsUp.Get()->onClick.Invoke();
    EXPECT_EQ(f.Hud().debugStatsText, "POWER: 1\nSHOTS: 1");
    EXPECT_EQ(f.GetPlayer().Power(), 1);
    EXPECT_EQ(f.GetPlayer().Shots(), 1);
    EXPECT_GT(f.Hud().attackPower, attack);
    d.waveUp.Get()->onClick.Invoke();
    EXPECT_EQ(f.Hud().currentWave, 2);
    d.stageUp.Get()->onClick.Invoke();
    EXPECT_EQ(f.Hud().currentStageText, "2");
    // Changing the gun while aiming must leave the match in a state from which the next button can
    // still end the turn.
    d.cycleWeapon.Get()->onClick.Invoke();
    d.advance.Get()->onClick.Invoke();
    EXPECT_EQ(f.M().turn, GameController::State::Advancing);
    ASSERT_TRUE(f.WaitForAim());
    d.nextStage.Get()->onClick.Invoke();
    EXPECT_EQ(victories, 1);
    // The stage button took the match from 0 to 1, and the win takes it from 1 to 2. The victory
    // is counted straight after the click, without waiting for the slow motion.
    EXPECT_EQ(f.M().stage, 2);
    // Half a second at a fifth of the speed takes 0.5 / 0.2 = 2.5 s of real time, which fits into
    // the three.
    f.StepSeconds(3.0);  // the slow motion holds 0.5 s of game time at 0.2
    EXPECT_EQ(f.scene.GetTime().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace Ombrel::Gameplay::Testing

namespace Ombrel::Gameplay::Testing {
namespace {

// The handlers are registered before Start, so the messages from the first advance are caught as
// well.
TEST(GameControllerMachine, SharesThePiecesAndReportsAimingInteractionAndCoins) {
    MatchSetup s;
    s.waves = {"nx....", "n.....", "n....."};
    ControllerFixture f(s);
    Util::ModularStateMachine::Msm<Controllers::MainMachine::MainMachineState> machine;
    namespace M = Controllers::MainMachine;
    int aims = 0;
    std::vector<bool> interaction;
    std::vector<M::CoinsEarnedMsg> coins;
    machine.AddMessageHandler<M::PlayerStartAimingMsg>(
        [&](const M::PlayerStartAimingMsg&) { ++aims; });
    machine.AddMessageHandler<M::PlayerInteractionEnabledMsg>(
        [&](const M::PlayerInteractionEnabledMsg& m) { interaction.push_back(m.Enabled); });
    machine.AddMessageHandler<M::CoinsEarnedMsg>(
        [&](const M::CoinsEarnedMsg& m) { coins.push_back(m); });
    f.Start(&machine);
    ASSERT_TRUE(f.WaitForAim());
    EXPECT_EQ(aims, 1);
    EXPECT_EQ(interaction, (std::vector<bool>{false, true}));  // advancing, then aiming
    // This is the match's own list and not a copy: after the kill below, the same pointer shows
    // one piece without being fetched again.
    auto shared = machine.GetData<ActivePieceList>();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->size(), 2u);
    // The weak piece dies: its base reward and the stage's total so far.
    f.Gc().ActivePieces()[1].Get()->Damage(5);
    // One message per kill, carrying both the reward for this piece and the running total, which
    // are equal on the first kill.
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_FLOAT_EQ(coins[0].CoinsEarned, 2.0f);
    EXPECT_EQ(coins[0].CoinsEarnedInStage, 2);
    EXPECT_EQ(shared->size(), 1u);
    f.Gc().DestroyActiveBullets();
    ASSERT_TRUE(f.WaitForAim());
    EXPECT_EQ(aims, 2);
    // Each turn adds one pair: locked while the row comes in, open once the player aims.
    EXPECT_EQ(interaction, (std::vector<bool>{false, true, false, true}));
}

}  // namespace
}  // namespace Ombrel::Gameplay::Testing

namespace Ombrel::Gameplay::Testing {
namespace {

// Counts every way a turn's end is heard.
struct TurnEnds {
    explicit TurnEnds(ControllerFixture& f) {
        returned = f.Gc().OnAllBulletsReturned.Subscribe([this] { ++allBack; });
        // Without a messager the count simply stays at 0, and a test that expects a finished
        // volley fails on the number.
        if (auto* messager = Util::Messager::Instance(f.scene))
            finished = messager->AddMessageHandler<ShootingFinishedMsg>(
                [this](const ShootingFinishedMsg&) { ++shootingFinished; });
        aims = f.Gc().OnAimingStarted.Subscribe([this] { ++aimsStarted; });
    }
    int allBack = 0, shootingFinished = 0, aimsStarted = 0;
    Subscription returned, finished, aims;
};

// Both the last kill and the returning bullet can end a turn. Whichever comes first must close it,
// so that the second finds nothing left to end.
TEST(GameControllerTurns, AKillAndAReturningBulletInOneStepEndTheTurnOnce) {
    MatchSetup s;
    s.waves = {"x.....", "n....."};
    s.bulletSpeed = 2.0f;
    ControllerFixture f(s);
    f.Start();
    ASSERT_TRUE(f.ShootAt({0.3f, 2.0f}));
    f.Step();
    ASSERT_EQ(f.M().turn, State::Attacking);
    ASSERT_EQ(f.Gc().ActiveBullets().size(), 1u);
    TurnEnds ends(f);
    // One physics step: the bullet kills the last piece and the same bullet falls through the
    // bottom boundary.
    Bullet& bullet = *f.Gc().ActiveBullets()[0].Get();
    // The board is empty now, so this call already ends the turn; the touch below is the second
    // attempt.
    f.KillAll();
    bullet.SetVelocity({0.0f, -5.0f});
    f.board.wallController.Get()->OnBulletTouchedWall.Invoke(bullet);
    EXPECT_EQ(ends.allBack, 1);
    EXPECT_EQ(ends.shootingFinished, 1);
    ASSERT_TRUE(f.WaitForAim());
    EXPECT_EQ(f.M().wave, 2);  // one advance, one new row
    EXPECT_EQ(f.Gc().ActivePieces().size(), 1u);
}

// An empty board after the last wave means victory, even when the kill comes in the middle of an
// advance. The advance must then not finish by handing the turn back to the player.
TEST(GameControllerTurns, AKillDuringTheLastAdvanceRunsTheFinalKillWithTheGunCold) {
    MatchSetup s;
    s.waves = {"n....."};
    ControllerFixture f(s);
    int victories = 0;
    f.Start();
    auto v = f.Gc().OnGameVictory.Subscribe([&] { ++victories; });
    ASSERT_TRUE(f.SkipTurn());
    ASSERT_EQ(f.M().turn, State::Advancing);
    f.Step(5);  // the pieces are stepping down
    TurnEnds ends(f);
    f.KillAll();  // a blast or a dose, while the advance waits for the steps
    bool aimedOrLive = false;
    ASSERT_TRUE(f.RunUntil(
        [&] {
            // Latched over the frames, because a single frame of aiming before the victory would
            // be gone by the time of the final check.
            aimedOrLive = aimedOrLive || f.M().turn == State::Aiming || f.Gc().IsPlayerTurn();
            return victories > 0;
        },
        10.0));
    f.StepSeconds(2.0);
    EXPECT_FALSE(aimedOrLive);
    EXPECT_EQ(ends.aimsStarted, 0);
    EXPECT_EQ(victories, 1);
    EXPECT_EQ(f.CountLog("#####VICTORY####"), 1);
    EXPECT_EQ(f.scene.GetTime().TimeScale(), 1.0f);
}

// The Victory state comes first and its event about a second later. In that gap the match is
// decided but still running, so a stray bullet must not open a new turn.
TEST(GameControllerTurns, APieceReachingTheWallAfterTheLastWaveWinsOnceASecondLater) {
    MatchSetup s;
    s.rows = 3;  // the last row's piece arrives one row lower: on the last row at once
    s.waves = {"n....."};
    ControllerFixture f(s);
    int victories = 0;
    float wonAt = -1.0f, hitAt = -1.0f;
    f.Start();
    auto v = f.Gc().OnGameVictory.Subscribe([&] {
        ++victories;
        wonAt = f.Now();
    });
    auto w = f.Gc().OnWallHealthChanged.Subscribe([&](bool hit) {
        // The event also reports changes that are not hits, and only a hit marks the start of the
        // one-second delay.
        if (hit)
            hitAt = f.Now();
    });
    ASSERT_TRUE(f.SkipTurn());
    ASSERT_TRUE(f.RunUntil([&] { return f.M().turn == State::Victory; }, 5.0));
    EXPECT_EQ(f.M().wallHealth, 9);
    // A bullet left over from the last volley comes back meanwhile: no new turn.
    TurnEnds ends(f);
    f.board.wallController.Get()->OnBulletTouchedWall.Invoke(f.FallingBullet(0.5f));
    EXPECT_EQ(f.M().turn, State::Victory);
    ASSERT_TRUE(f.RunUntil([&] { return victories > 0; }, 5.0));
    f.StepSeconds(3.0);
    EXPECT_EQ(victories, 1);
    // Measured from the blow to the wall, with a few frames of tolerance.
    EXPECT_NEAR(wonAt - hitAt, 1.0f, 0.05f);
    EXPECT_EQ(ends.allBack, 0);
    EXPECT_EQ(ends.aimsStarted, 0);
    EXPECT_EQ(f.results->stats["GamesWon"], 1);
}

// The advance brings its usual row first and then the two preloaded ones: from wave 1 to 2, and on
// to 4. The player gets to aim only once the burst is complete.
TEST(GameControllerTurns, PreloadedWavesFallInABurstAfterTheNextAdvanceThenAimOnce) {
    MatchSetup s;
    s.waves = {"n.....", ".n....", "..n...", "...n..", "....n.", ".....n"};
    ControllerFixture f(s);
    Util::ModularStateMachine::Msm<Controllers::MainMachine::MainMachineState> machine;
    int preloaded = 0;
    machine.AddMessageHandler<Controllers::MainMachine::WavesPreloadedMsg>(
        [&](const Controllers::MainMachine::WavesPreloadedMsg&) { ++preloaded; });
    f.Start(&machine);
    ASSERT_TRUE(f.WaitForAim());
    f.Gc().PreloadWaves(2);
    TurnEnds ends(f);
    f.Gc().DestroyActiveBullets();
    f.StepSeconds(0.8);  // the advance is over, the burst is still falling
    EXPECT_EQ(f.M().turn, State::Advancing);
    // The message marks the end of the burst, so it must still be missing while rows are falling.
    EXPECT_EQ(preloaded, 0);
    ASSERT_TRUE(f.WaitForAim());
    EXPECT_EQ(preloaded, 1);
    EXPECT_EQ(ends.aimsStarted, 1);
    EXPECT_EQ(f.M().wave, 4);
    EXPECT_EQ(f.results->stats["WavesPlayed"], 4);
    std::vector<int> rows;
    for (const auto& h : f.Gc().ActivePieces())
        rows.push_back(h.Get()->Row());
    // Oldest piece first: each new row pushes the earlier ones down by one, so the burst leaves no
    // gaps and no two pieces share a row.
    EXPECT_EQ(rows, (std::vector<int>{4, 3, 2, 1}));
    // Only the next advance bursts.
    f.Gc().DestroyActiveBullets();
    ASSERT_TRUE(f.WaitForAim());
    // The request is used up: this advance brings a single row, and no second message follows.
    EXPECT_EQ(f.M().wave, 5);
    EXPECT_EQ(preloaded, 1);
}

}  // namespace
}  // namespace Ombrel::Gameplay::Testing
