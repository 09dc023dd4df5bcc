// first_play_tutorial_behaviour.h -- three popups on the very first match: aim, bounce,
// and what ends a stage.
#pragma once

#include <string_view>

#include "screens/tutorials/tutorial_behaviour.h"

namespace Ombrel::Controllers::MainMachine {

class FirstPlayTutorialBehaviour final : public TutorialBehaviour {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.FirstPlayTutorialBehaviour";
    void Enter() override;
    void Exit() override;

private:
    void ShowPopup(int index);
    void NextPressed();

    engine::Handle<UI::TutorialView> _view;
    int _popup = 0;
    bool _ran = false;
};

}  // namespace Ombrel::Controllers::MainMachine
