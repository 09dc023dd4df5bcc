// match_reporter_test.cpp -- what a scripted match tells the machine and the log, in order.
#include "gameplay/match/match_reporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/main_machine/main_machine_state.h"
#include "model/main_machine/messages.h"
#include "framework/msm/msm.h"
#include "tests/gameplay/match/controller_fixture.h"

namespace Ombrel::Gameplay::Testing {
namespace {

namespace M = Controllers::MainMachine;

// The machine's messages and the log's lines as one ordered record.
struct Recorder {
    // The handlers capture this, so a Recorder must stay where it was built for as long as the
    // machine can deliver messages to it.
    explicit Recorder(Util::ModularStateMachine::IMSM& machine) {
        machine.AddMessageHandler<M::PlayerStartAimingMsg>(
            [this](const M::PlayerStartAimingMsg&) { lines.push_back("aim"); });
        machine.AddMessageHandler<M::PlayerInteractionEnabledMsg>(
            [this](const M::PlayerInteractionEnabledMsg& m) {
                lines.push_back(m.Enabled ? "interaction on" : "interaction off");
            });
        machine.AddMessageHandler<M::CoinsEarnedMsg>([this](const M::CoinsEarnedMsg& m) {
            // Written as coins for this kill over the stage's total so far, so the second kill at
            // 2 coins reads "coins 2/4". The cast drops any fraction of CoinsEarned.
            lines.push_back("coins " + std::to_string(static_cast<int>(m.CoinsEarned)) + "/" +
                            std::to_string(m.CoinsEarnedInStage));
        });
        machine.AddMessageHandler<M::WavesPreloadedMsg>(
            [this](const M::WavesPreloadedMsg&) { lines.push_back("preloaded"); });
    }
    std::vector<std::string> lines;
};

// Plays a match to its end and returns everything it said in order. Each time the gun is ready it
// either kills every piece, to win, or throws the turn away by removing the bullets, to lose.
std::vector<std::string> PlayScripted(ControllerFixture& f, bool win) {
    Util::ModularStateMachine::Msm<M::MainMachineState> machine;
    Recorder record(machine);
    // As the fixture's Start does, with the lines in the same record as the messages.
    f.results = std::make_shared<Model::Gameplay::StageResults>();
    // The reporter and its line handler are in place before Initialize, so the messages and lines
    // of the match's opening are recorded too.
    f.reporter.emplace(f.Gc(), machine);
    auto logged = f.reporter->OnLine.Subscribe(
        [&](const std::string& line) { record.lines.push_back(line); });
    f.Gc().Initialize(f.config, f.progress, f.results);
    bool ended = false;
    auto won = f.Gc().OnGameVictory.Subscribe([&] {
        ended = true;
        record.lines.push_back("victory");
    });
    auto lost = f.Gc().OnGameOver.Subscribe([&](bool) {
        ended = true;
        record.lines.push_back("game over");
    });
    // Called before the loop first waits for an aim, yet the expected records place "preloaded"
    // after the first aim's messages.
    f.Gc().PreloadWaves(1);
    // Also stops when no aim comes within the limit, so a stuck match ends as a wrong record and
    // not as an endless loop.
    while (!ended && f.WaitForAim(10.0)) {
        if (win)
            f.KillAll();
        else
            f.Gc().DestroyActiveBullets();
        f.Step();
    }
    // Runs on past the end, so a late or repeated message would land in the record and break the
    // comparison.
    f.StepSeconds(3.0);
    f.reporter.reset();  // it reports to this machine only
    return record.lines;
}

TEST(MatchReporter, AWonMatchSendsItsMessagesAndProgressionLinesInTheirOrder) {
    MatchSetup s;
    // Four pieces at 2 coins each. The preloaded second row is already there on the first aim, so
    // one KillAll takes 1 + 2 pieces (2/2, 2/4, 2/6) and the last wave's piece brings the total to
    // 8.
    s.waves = {"x.....", "x.x...", "x....."};
    ControllerFixture f(s);
    // As the controller sent them before the reporter was cut out of it.
    const std::vector<std::string> expected = {
        "GAMEANALYTICS: Progression start. level: 0 wave: 0",
        "interaction off",
        "aim",
        "interaction on",
        "preloaded",
        "coins 2/2",
        "coins 2/4",
        "coins 2/6",
        "GAMEANALYTICS: Progression Complete. level: 0 wave: 1",
        "GAMEANALYTICS: Progression start. level: 0 wave: 2",
        "interaction off",
        "aim",
        "interaction on",
        "coins 2/8",
        "interaction off",
        "#####VICTORY####",
        "GAMEANALYTICS: Progression Complete. level: 0 wave: 2",
        "victory",
    };
    // The whole record is compared, so an extra, missing or swapped entry fails just as a wrong
    // one does.
    EXPECT_EQ(PlayScripted(f, true), expected);
}

TEST(MatchReporter, ALostMatchWritesTheFailLineBeforeTheGameOver) {
    MatchSetup s;
    // A board of three rows and a wall base of 1 make the loss quick: the record holds a single
    // aim before the game over, and the match gets no further than wave 2.
    s.rows = 3;
    s.wallBase = 1;
    s.waves = {"n.....", "n.....", "n.....", "n....."};
    ControllerFixture f(s);
    const std::vector<std::string> expected = {
        "GAMEANALYTICS: Progression start. level: 0 wave: 0",
        "interaction off",
        "aim",
        "interaction on",
        "preloaded",
        "GAMEANALYTICS: Progression Complete. level: 0 wave: 1",
        "GAMEANALYTICS: Progression start. level: 0 wave: 2",
        "interaction off",
        "interaction off",
        "GAMEANALYTICS: Progression fail. level: 0 wave: 2",
        "game over",
    };
    EXPECT_EQ(PlayScripted(f, false), expected);
}

}  // namespace
}  // namespace Ombrel::Gameplay::Testing
