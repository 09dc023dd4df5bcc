// turn_order_test.cpp -- the turn's state table on the real designer data: autoplay matches
// watched frame by frame, so that no listener of a turn's end ever hears it twice and the final
// kill never runs while the player may aim.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "framework/util/messager.h"
#include "gameplay/common/shooting_finished_msg.h"
#include "gameplay/match/match_session.h"
#include "gameplay/shooting/player.h"
#include "tests/gameplay/support/shipped_config.h"

namespace Ombrel::Gameplay {
namespace {

using State = GameController::State;

using Testing::ShippedConfig;

// What a match did against the state table.
struct Breaches {
    int turnEndedTwice = 0;    // the advancing state entered while already advancing
    int finishedTwice = 0;     // ShootingFinishedMsg sent twice for one turn
    int slowWhileAiming = 0;   // frames of the final kill's slow motion with the gun live
    int wonWhileAiming = 0;    // victory raised in the aiming state
    int rowsAfterTheWin = 0;   // rows spawned after the victory
    int shotsAfterTheWin = 0;  // volleys started after the victory
    std::string result;

    bool Clean() const {
        return turnEndedTwice == 0 && finishedTwice == 0 && slowWhileAiming == 0 &&
               wonWhileAiming == 0 && rowsAfterTheWin == 0 && shotsAfterTheWin == 0;
    }
    std::string Describe() const {
        return result + ": turn ended twice " + std::to_string(turnEndedTwice) +
               ", finished twice " + std::to_string(finishedTwice) + ", slow while aiming " +
               std::to_string(slowWhileAiming) + ", won while aiming " +
               std::to_string(wonWhileAiming) + ", rows after the win " +
               std::to_string(rowsAfterTheWin) + ", shots after the win " +
               std::to_string(shotsAfterTheWin);
    }
};

struct Game {
    int stage = 0;
    std::string gun = "Submachine Gun";
    std::uint32_t seed = 1;
    Model::SaveFile::GameMode mode = Model::SaveFile::GameMode::Regular;
};

// Plays one autoplay match to its end and a few seconds past it, watching every frame.
Breaches Watch(const Game& g) {
    engine::Scene scene;
    engine::VirtualClock clock;
    engine::FrameLoop loop(scene, clock);
    MatchSessionOptions o;
    o.stage = g.stage;
    o.gun = g.gun;
    o.mode = g.mode;
    o.autoplay = true;
    o.seed = g.seed;
    MatchSession session(scene, ShippedConfig(), o);
    GameController& gc = session.Controller();
    Breaches b;
    State last = gc.Match().turn;
    bool started = false, won = false, finishedThisTurn = false;
    auto states = gc.OnStateChanged.Subscribe([&](State s) {
        if (started && s == State::Advancing && last == State::Advancing)
            ++b.turnEndedTwice;
        if (s != State::Advancing)
            finishedThisTurn = false;
        started = true;
        last = s;
    });
    Subscription finished;
    if (auto* messager = Util::Messager::Instance(scene))
        finished =
            messager->AddMessageHandler<ShootingFinishedMsg>([&](const ShootingFinishedMsg&) {
                if (finishedThisTurn)
                    ++b.finishedTwice;
                finishedThisTurn = true;
            });
    auto victory = gc.OnGameVictory.Subscribe([&] {
        won = true;
        if (gc.Match().turn == State::Aiming || gc.IsPlayerTurn())
            ++b.wonWhileAiming;
    });
    auto rows = gc.OnWaveStarted.Subscribe([&] { b.rowsAfterTheWin += won ? 1 : 0; });
    auto shots = session.Match().board.player.Get()->OnStartedShooting.Subscribe(
        [&] { b.shotsAfterTheWin += won ? 1 : 0; });
    session.Begin();
    const MatchSummary summary = RunHeadless(session, loop, 60 * 60 * 20, [&](int) {
        if (scene.GetTime().TimeScale() < 1.0f && gc.Match().turn == State::Aiming)
            ++b.slowWhileAiming;
    });
    b.result = summary.ToJson();
    // The playing state would leave now; whatever is still in flight must not start a turn.
    for (int i = 0; i < 60 * 4; ++i) {
        loop.StepFrame(1.0 / 60.0);
        if (scene.GetTime().TimeScale() < 1.0f && gc.Match().turn == State::Aiming)
            ++b.slowWhileAiming;
    }
    return b;
}

TEST(TurnOrder, APoisonDoseThatKillsTheLastPieceEndsTheMatchWithoutAnotherAim) {
    // Venom Blaster's end-of-turn dose kills the last piece of stage 3 with these seeds.
    for (std::uint32_t seed : {1u, 2u}) {
        const Breaches b = Watch({3, "Venom Blaster", seed});
        EXPECT_TRUE(b.Clean()) << "seed " << seed << ": " << b.Describe();
    }
}

TEST(TurnOrder, NoAutoplayMatchEndsATurnTwiceOrAimsDuringTheFinalKill) {
    const char* guns[] = {"Submachine Gun", "Shotgun",     "Sniper Rifle", "Splitter",
                          "Venom Blaster",  "Backstabber", "Ricochet",     "Gold Digger"};
    int played = 0, dirty = 0;
    for (const char* gun : guns) {
        for (int stage : {0, 2, 3, 5, 8, 11, 14}) {
            for (std::uint32_t seed : {1u, 2u}) {
                const Breaches b = Watch({stage, gun, seed});
                ++played;
                if (!b.Clean()) {
                    ++dirty;
                    ADD_FAILURE() << gun << " stage " << stage << " seed " << seed << ": "
                                  << b.Describe();
                }
            }
        }
    }
    EXPECT_EQ(dirty, 0) << "of " << played;
}

}  // namespace
}  // namespace Ombrel::Gameplay
