// pause_screen_behaviour.h -- the pause overlay over a living match: sound switches saved at
// once, home (upgrade screen), retry (through the stage-start card), close (back to play).
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "screens/playing/pause_view.h"

namespace Ombrel::Controllers::MainMachine {

class PauseScreenBehaviour : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.PauseScreenBehaviour";
    void Enter() override;
    void Exit() override;

private:
    void RetryStage() { ChangeState(MainMachineState::TITLE); }
    void Home() { ChangeState(MainMachineState::UPGRADE); }
    void Close() { ChangeState(MainMachineState::PLAYING); }

    engine::Handle<UI::PauseView> _view;
    std::shared_ptr<Model::SaveFile::PersistentData> _data;
};

// Restarts the running stage and goes back to play. No main state lists it.
class ResetLevelBehaviour : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.ResetLevelBehaviour";
    void Enter() override;
};

}  // namespace Ombrel::Controllers::MainMachine
