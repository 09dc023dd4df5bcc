/*
 * Runs the settings overlay: Enter loads the view and binds its buttons, the handlers act on the
 * services or leave for the upgrade state, and Exit undoes the bindings before the view goes. The
 * online row is redrawn from the service's switch each time, so this state keeps no copy of that
 * value.
 */
#include "screens/startup/settings_behaviour.h"

#include "engine/platform/system.h"
#include "framework/app/back_msg.h"
#include "framework/app/state_behavior_extensions.h"
#include "screens/common/privacy_page.h"
#include "screens/common/sound_toggles.h"
#include "services/core/cv_main.h"

namespace Ombrel::Controllers::MainMachine {

void SettingsBehaviour::Enter() {
    if (auto creation = Get<ViewCreationData>())
        _view = StateBehaviorExtensions::LoadGameView<UI::SettingsView>(*this, *creation);
    _data = Get<Model::SaveFile::PersistentData>();
    auto* view = _view.Get();
    if (!view)
        return;
    // Binds a button to a member function and skips one the view does not have.
    auto bind = [this](engine::Handle<engine::ui::Button>& b, void (SettingsBehaviour::*f)()) {
        if (auto* button = b.Get())
            AddListener(button->onClick, [this, f] { (this->*f)(); });
    };
    bind(view->PrivacyButton, &SettingsBehaviour::Privacy);
    bind(view->CloseButton, &SettingsBehaviour::Close);
    bind(view->CloseX, &SettingsBehaviour::Close);
    bind(view->OnlineButton, &SettingsBehaviour::ToggleOnline);
    ShowOnline();
    // Back runs the same Close as the two buttons, and is offered only while the view exists.
    AddMessageHandler<BackMsg>([this](const BackMsg& back) {
        if (auto* v = _view.Get())
            back.Offer(v->GetObject(), "closed the settings", [this] { Close(); });
    });
    SoundToggles::Bind(*this, *stm, SoundToggles::SwitchesOf(*view), _data);
}

void SettingsBehaviour::Privacy() {
    PrivacyPageSettings settings;
    // Default page settings serve when none were shared with the machine.
    if (Has<PrivacyPageSettings>())
        settings = *Get<PrivacyPageSettings>();
    std::string player;
    // Without a services root the player id stays empty and the page is still opened.
    if (auto* services = Corvane::Runtime::CvMain::Inst())
        player = services->Platform().Authentication().PlayerId();
    engine::System::OpenUrl(PrivacyPageUrl(settings, player));
}

void SettingsBehaviour::ShowOnline() {
    auto* view = _view.Get();
    if (!view)
        return;
    auto* services = Corvane::Runtime::CvMain::Inst();
    auto* online = services ? services->OnlineSwitch() : nullptr;
    // With no online switch to turn, the whole row is hidden rather than left showing a state.
    if (auto* row = view->OnlineRow.Get())
        row->SetActive(online != nullptr);
    if (auto* state = view->OnlineState.Get(); state && online)
        state->SetTerm(online->IsOn() ? "Screens/settings_on" : "Screens/settings_off");
}

void SettingsBehaviour::ToggleOnline() {
    auto* services = Corvane::Runtime::CvMain::Inst();
    if (auto* online = services ? services->OnlineSwitch() : nullptr)
        online->Set(!online->IsOn());
    // Reads the switch back instead of assuming that the new value was taken.
    ShowOnline();
}

void SettingsBehaviour::Close() {
    ChangeState(MainMachineState::UPGRADE);
}

void SettingsBehaviour::Exit() {
    if (auto* view = _view.Get()) {
        // The sound and music buttons are in the list as well, although their switches were handed
        // to SoundToggles::Bind rather than to the bind helper.
        for (auto* b : {&view->SfxButton, &view->MusicButton, &view->PrivacyButton,
                        &view->CloseButton, &view->CloseX, &view->OnlineButton})
            if (auto* button = b->Get())
                RemoveListener(button->onClick);
    }
    StateBehaviorExtensions::UnloadGameView(*this, _view.Get());
    _view.Reset();
    _data.reset();
}

}  // namespace Ombrel::Controllers::MainMachine
