// match_reporter.cpp -- analytics, progression lines and machine messages from the match's events.
#include "gameplay/match/match_reporter.h"

#include "model/main_machine/messages.h"
#include "framework/msm/imsm.h"
#include "gameplay/match/game_controller.h"
#include "services/core/cv_main.h"
#include "services/events/analytics.h"

namespace Ombrel::Gameplay {

namespace MainMachine = Ombrel::Controllers::MainMachine;

// Turns the match flow's events into machine messages, progression lines and analytics calls. The
// constructor subscribes at once, so each later event reaches a listener that reads the current
// state through State(), which is null once the match is gone. Progression lines pass through
// Line(), and _sentWaveInfo, shared by the wave, volley and ending listeners, keeps a wave's
// completion from being written twice.
MatchReporter::MatchReporter(GameController& match, Util::ModularStateMachine::IMSM& machine)
    : _match(&match), _machine(machine) {
    Subscribe(match);
}

void MatchReporter::Subscribe(GameController& flow) {
    auto& s = _subscriptions;
    s.push_back(flow.OnMatchStarted.Subscribe([this] {
        // The piece list goes to the machine before the start is reported; a revive reports a
        // start again but leaves the shared list as it is.
        if (GameController* gc = _match.Get())
            _machine.SetData<ActivePieceList>(gc->SharedPieces());
        StartMatch();
    }));
    s.push_back(flow.OnRevived.Subscribe([this] { StartMatch(); }));
    s.push_back(flow.OnAimingStarted.Subscribe(
        [this] { _machine.SendMessage(MainMachine::PlayerStartAimingMsg{}); }));
    s.push_back(flow.OnInteractionChanged.Subscribe([this](bool enabled) {
        MainMachine::PlayerInteractionEnabledMsg msg;
        msg.Enabled = enabled;
        _machine.SendMessage(msg);
    }));
    s.push_back(flow.OnCoinsEarned.Subscribe([this](int reward, int inStage) {
        MainMachine::CoinsEarnedMsg msg;
        msg.CoinsEarned = static_cast<float>(reward);
        msg.CoinsEarnedInStage = inStage;
        _machine.SendMessage(msg);
    }));
    s.push_back(flow.OnWavesPreloaded.Subscribe(
        [this] { _machine.SendMessage(MainMachine::WavesPreloadedMsg{}); }));
    s.push_back(flow.OnVolleyBack.Subscribe([this] {
        if (!_sentWaveInfo)
            WriteProgressionComplete();
    }));
    s.push_back(flow.OnWaveStarted.Subscribe([this] {
        if (!_sentWaveInfo)
            WriteProgressionComplete();
        if (const MatchState* m = State())
            Line("GAMEANALYTICS: Progression start. level: " + std::to_string(m->stage) +
                 " wave: " + std::to_string(m->wave));
        // Cleared only after the previous wave's completion had its chance above, which re-arms
        // the line for the wave now starting.
        _sentWaveInfo = false;
    }));
    s.push_back(
        flow.OnBulletsSpedUp.Subscribe([this](int n) { Line(n == 1 ? "speedx4" : "speedx16"); }));
    s.push_back(flow.OnTurnForced.Subscribe([this] { Line("FORCE ADVANCE!"); }));
    s.push_back(flow.OnLastWaveCleared.Subscribe([this] { Line("#####VICTORY####"); }));
    s.push_back(flow.OnMatchEnded.Subscribe([this](const MatchEnd& end) { MatchEnded(end); }));
}

const MatchState* MatchReporter::State() const {
    const GameController* gc = _match.Get();
    return gc ? &gc->Match() : nullptr;
}

void MatchReporter::Line(const std::string& line) {
    // Without running services the log is skipped, but OnLine listeners still get the line.
    if (auto* services = Corvane::Runtime::CvMain::Inst())
        services->Log().Debug("{0}", line);
    OnLine.Invoke(line);
}

// Prints one less than the state's wave count: with wave at 5 the line says 4. The flag is set
// even when the match is gone and nothing was written.
void MatchReporter::WriteProgressionComplete() {
    if (const MatchState* m = State())
        Line("GAMEANALYTICS: Progression Complete. level: " + std::to_string(m->stage) +
             " wave: " + std::to_string(m->wave - 1));
    _sentWaveInfo = true;
}

void MatchReporter::StartMatch() {
    if (const MatchState* m = State())
        Util::Analytics::StartMatch(m->stage, m->gun ? m->gun->name : std::string(), m->power,
                                    ModeName(m->mode));
}

void MatchReporter::MatchEnded(const MatchEnd& end) {
    const MatchState* m = State();
    if (!m)
        return;
    switch (end.ending) {
        case MatchEnding::Victory:
            if (!_sentWaveInfo)
                WriteProgressionComplete();
            break;
        case MatchEnding::GameOver:
            // A lost wave gets a fail line with the wave count as it stands, and setting the flag
            // stops a later event from also calling it complete.
            Line("GAMEANALYTICS: Progression fail. level: " + std::to_string(m->stage) +
                 " wave: " + std::to_string(m->wave));
            _sentWaveInfo = true;
            break;
        case MatchEnding::ChallengeOver:
            _sentWaveInfo = true;
            break;
    }
    // Only Victory counts as a win here; GameOver and ChallengeOver both report false.
    Util::Analytics::EndMatch(end.ending == MatchEnding::Victory, m->stage, m->wave,
                              m->gun ? m->gun->name : std::string(), m->power, end.matchSeconds,
                              end.levelTry, ModeName(m->mode));
}

}  // namespace Ombrel::Gameplay
