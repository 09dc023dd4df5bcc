// settings_behaviour.h -- the settings overlay over the upgrade screen: sound and music
// switches (saved at once), the privacy-policy page, close.
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "screens/startup/startup_views.h"

namespace Ombrel::Controllers::MainMachine {

class SettingsBehaviour : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.SettingsBehaviour";
    void Enter() override;
    void Exit() override;

private:
    void Privacy();
    void ToggleOnline();
    void ShowOnline();
    void Close();

    engine::Handle<UI::SettingsView> _view;
    std::shared_ptr<Model::SaveFile::PersistentData> _data;
};

}  // namespace Ombrel::Controllers::MainMachine
