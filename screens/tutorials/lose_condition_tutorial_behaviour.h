// lose_condition_tutorial_behaviour.h -- a tip the first time a piece reaches the last row.
#pragma once

#include <string_view>

#include "gameplay/common/event.h"
#include "screens/tutorials/tutorial_behaviour.h"

namespace Ombrel::Controllers::MainMachine {

class LoseConditionTutorialBehaviour final : public TutorialBehaviour {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.LoseConditionTutorialBehaviour";
    void Enter() override;
    void Exit() override;

private:
    void PieceReachedLastRow();
    void Close();

    Gameplay::Subscription _lastRow;
    engine::Handle<UI::TutorialView> _view;
};

}  // namespace Ombrel::Controllers::MainMachine
