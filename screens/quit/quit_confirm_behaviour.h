// quit_confirm_behaviour.h -- asks the player whether to quit, on top of the title or the
// hub (which start it with AddBehavior when Back is pressed there). Yes asks the platform to
// quit; No, or Back again, closes it. While it is open its view is shared data, so the
// screen underneath can hold what it would otherwise do on its own (the stage card's start).
#pragma once

#include <string_view>

#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "screens/quit/quit_confirm_view.h"

namespace Ombrel::Controllers::MainMachine {

class QuitConfirmBehaviour final : public Util::ModularStateMachine::StateBehavior<> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.QuitConfirmBehaviour";

    // Started by `opener` (and ended with it) unless it is open already.
    static void Open(Util::ModularStateMachine::StateBehaviorParent& opener);

    void Enter() override;
    void Exit() override;

private:
    void Yes();
    void No();

    engine::Handle<UI::QuitConfirmView> _view;
};

}  // namespace Ombrel::Controllers::MainMachine
