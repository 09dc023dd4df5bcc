// pause_counting_behaviours.h -- counted pauses: each pause source sends one pause and one
// unpause; the time scale is 0 while any is outstanding. Also the input gate's pair.
#pragma once

#include <string_view>

#include "framework/msm/state_behavior.h"

namespace Ombrel::Controllers::MainMachine {

class TimeScaleBehaviour : public Util::ModularStateMachine::StateBehavior<> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.TimeScaleBehaviour";
    void Enter() override;
    void Exit() override;
    int PauseCount() const { return _pauseCounter; }

private:
    void PauseTime();
    void UnpauseTime();
    void SetTimeScale(float scale);
    int _pauseCounter = 0;  // kept across entries of one instance
};

class PauseGameBehaviour : public Util::ModularStateMachine::StateBehavior<> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.PauseGameBehaviour";
    void Enter() override;
    void Exit() override;
};

class EnableInputBehaviour : public Util::ModularStateMachine::StateBehavior<> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.EnableInputBehaviour";
    void Enter() override;
    void Exit() override;
};

}  // namespace Ombrel::Controllers::MainMachine
