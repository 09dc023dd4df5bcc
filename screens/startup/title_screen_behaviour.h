// title_screen_behaviour.h -- the stage-start card before every stage: its jingle, its
// animation's length of real time, then play.
#pragma once

#include <string_view>

#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "framework/msm/state_behavior.h"
#include "model/main_machine/main_machine_state.h"
#include "screens/startup/startup_views.h"

namespace Ombrel::Controllers::MainMachine {

class TitleScreenBehaviour : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.TitleScreenBehaviour";
    void Enter() override;
    void Exit() override;

private:
    engine::Routine WaitAndMove();
    engine::Handle<UI::TitleView> _view;
};

}  // namespace Ombrel::Controllers::MainMachine
