// main_machine_msm.h -- the application's main state machine and its fixed table of
// sixteen states.
#pragma once

#include "app/shell/main_state_behaviors.h"
#include "framework/msm/msm.h"
#include "model/main_machine/main_machine_state.h"

namespace Ombrel::Controllers::MainMachine {

class MainMachineMsm : public Util::ModularStateMachine::Msm<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.MainMachineMsm";

    // Registers every state of the table (TESTING first, so it is the default first
    // state) with the provided behaviours and logs state changes. Behaviours are fresh
    // instances on every entry.
    explicit MainMachineMsm(engine::Handle<Util::RoutineRunner> cr = {},
                            const MainStateBehaviors& behaviors = {});
};

}  // namespace Ombrel::Controllers::MainMachine
