// upgrade_placeholder.h -- a stand-in for the upgrade screen until it is built: the
// currencies, the next stage, Play (through the stage-start card) and the settings.
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/app/main_machine_state.h"
#include "framework/app/view.h"
#include "framework/msm/state_behavior.h"
#include "save/records/persistent_data.h"

namespace Ombrel::UI {

class UpgradePlaceholderView : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.UpgradePlaceholderView";
    engine::Handle<engine::ui::Text> coinsText, orbsText, nextStageText;
    engine::Handle<engine::ui::Button> playButton, settingsButton;
};

void BuildUpgradePlaceholderView(engine::SceneObject& root);

}  // namespace Ombrel::UI

namespace Ombrel::Controllers::MainMachine {

class UpgradeScreenBehaviour : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.UpgradeScreenBehaviour";
    void Enter() override;
    void Exit() override;

private:
    engine::Handle<UI::UpgradePlaceholderView> _view;
};

}  // namespace Ombrel::Controllers::MainMachine
