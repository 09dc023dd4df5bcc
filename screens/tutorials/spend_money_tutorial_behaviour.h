// spend_money_tutorial_behaviour.h -- on the first victory, points at the way to the
// upgrade screen where the coins are spent.
#pragma once

#include <string_view>

#include "engine/scene/routine.h"
#include "screens/tutorials/tutorial_behaviour.h"

namespace Ombrel::Controllers::MainMachine {

class SpendMoneyTutorialBehaviour final : public TutorialBehaviour {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.SpendMoneyTutorialBehaviour";
    void Enter() override;
    void Exit() override;

private:
    engine::Routine ShowAfterWait(float seconds);

    engine::Handle<UI::TutorialView> _view;
};

}  // namespace Ombrel::Controllers::MainMachine
