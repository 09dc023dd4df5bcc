// testing_behaviour.h -- opens the victory screen with fixed data (a development state).
#pragma once

#include <string_view>

#include "framework/msm/state_behavior.h"
#include "model/main_machine/main_machine_state.h"

namespace Ombrel::Controllers::MainMachine {

class TestingBehaviour : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.TestingBehaviour";
    void Enter() override;
};

}  // namespace Ombrel::Controllers::MainMachine
