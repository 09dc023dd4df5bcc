// shield_tutorial_behaviour.h -- explains shields on the first stage that can have them.
#pragma once

#include <string_view>

#include "screens/tutorials/tutorial_behaviour.h"

namespace Ombrel::Controllers::MainMachine {

class ShieldTutorialBehaviour final : public TutorialBehaviour {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.ShieldTutorialBehaviour";
    void Enter() override;
    void Exit() override;

private:
    engine::Handle<UI::TutorialView> _view;
};

}  // namespace Ombrel::Controllers::MainMachine
