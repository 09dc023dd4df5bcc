// menus_blurred_background_behaviour.h -- the menus show the selected character's blurred
// picture behind them; leaving them gives the match that character's own background.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/app/view_creation_data.h"
#include "framework/msm/state_behavior.h"

namespace Ombrel::Controllers::MainMachine {

class MenusBlurredBackgroundBehaviour : public Util::ModularStateMachine::StateBehavior<> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.MenusBlurredBackgroundBehaviour";
    void Enter() override;
    void Exit() override;

private:
    void ShowBackground(bool menu);
    std::shared_ptr<ViewCreationData> _viewData;
};

}  // namespace Ombrel::Controllers::MainMachine
