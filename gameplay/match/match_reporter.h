// match_reporter.h -- tells the rest of the game how a match goes: the analytics events, the
// progression log lines and the state machine's messages and shared data. It listens to the
// match flow; a match without a machine (tests, tools) simply has no reporter.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/handle.h"
#include "gameplay/common/event.h"
#include "gameplay/match/match_state.h"

namespace Ombrel::Util::ModularStateMachine {
class IMSM;
}

namespace Ombrel::Gameplay {

class GameController;

class MatchReporter {
public:
    // Subscribe before the match is initialised: its start is reported too. The machine
    // outlives the reporter; the match may go first.
    MatchReporter(GameController& match, Util::ModularStateMachine::IMSM& machine);
    MatchReporter(const MatchReporter&) = delete;
    MatchReporter& operator=(const MatchReporter&) = delete;

    // Every line as written to the services log (tests, tools).
    Event<const std::string&> OnLine;

private:
    void Subscribe(GameController& flow);
    const MatchState* State() const;
    void Line(const std::string& line);
    void WriteProgressionComplete();
    void StartMatch();
    void MatchEnded(const MatchEnd& end);

    engine::Handle<GameController> _match;
    Util::ModularStateMachine::IMSM& _machine;
    // The progression-complete line of the current wave is written (true until the first
    // wave starts): once per wave, whichever of the advance, the last bullet back or the
    // victory comes first.
    bool _sentWaveInfo = true;
    std::vector<Subscription> _subscriptions;
};

}  // namespace Ombrel::Gameplay
