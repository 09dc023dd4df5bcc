/*
 * Runs the pause overlay: loads its view, connects the buttons and the back message to state
 * changes, and unloads the view on exit. The match is not touched directly here.
 * ResetLevelBehaviour is separate and restarts the stage by message as soon as it is entered.
 */
#include "screens/playing/pause_screen_behaviour.h"

#include "framework/app/back_msg.h"
#include "framework/app/state_behavior_extensions.h"
#include "model/main_machine/messages.h"
#include "screens/common/scene_of.h"
#include "screens/common/sound_toggles.h"

namespace Ombrel::Controllers::MainMachine {

void PauseScreenBehaviour::Enter() {
    if (auto creation = Get<ViewCreationData>())
        _view = StateBehaviorExtensions::LoadGameView<UI::PauseView>(*this, *creation);
    if (Has<Model::SaveFile::PersistentData>())
        _data = Get<Model::SaveFile::PersistentData>();
    // Without a view there is nothing to bind, so the back handler is not registered either.
    auto* view = _view.Get();
    if (!view)
        return;
    // Skips a button the view does not have. The method is passed as a member pointer, so a single
    // lambda serves all four bindings.
    auto bind = [this](engine::Handle<engine::ui::Button>& b, void (PauseScreenBehaviour::*f)()) {
        if (auto* button = b.Get())
            AddListener(button->onClick, [this, f] { (this->*f)(); });
    };
    bind(view->RetryButton, &PauseScreenBehaviour::RetryStage);
    bind(view->HomeButton, &PauseScreenBehaviour::Home);
    bind(view->CloseButton, &PauseScreenBehaviour::Close);
    bind(view->CloseX, &PauseScreenBehaviour::Close);
    AddMessageHandler<BackMsg>([this](const BackMsg& back) {
        if (auto* v = _view.Get())
            back.Offer(v->GetObject(), "closed the pause screen", [this] { Close(); });
    });
    SoundToggles::Bind(*this, *stm, SoundToggles::SwitchesOf(*view), _data);
}

void PauseScreenBehaviour::Exit() {
    if (auto* view = _view.Get()) {
        // The sound and music buttons are included although Enter hands them to SoundToggles
        // instead of binding them itself. This has to happen before the view is unloaded.
        for (auto* b : {&view->SfxButton, &view->MusicButton, &view->HomeButton, &view->RetryButton,
                        &view->CloseButton, &view->CloseX})
            if (auto* button = b->Get())
                RemoveListener(button->onClick);
    }
    StateBehaviorExtensions::UnloadGameView(*this, _view.Get());
    _view.Reset();
    _data.reset();
}

void ResetLevelBehaviour::Enter() {
    SendMessage(RetryStageMsg{});
    ChangeState(MainMachineState::PLAYING);
}

}  // namespace Ombrel::Controllers::MainMachine
