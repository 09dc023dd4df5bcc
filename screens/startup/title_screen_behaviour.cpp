#include "screens/startup/title_screen_behaviour.h"

#include <string>

#include "framework/app/state_behavior_extensions.h"
#include "save/records/persistent_data.h"
#include "screens/common/scene_of.h"

namespace Ombrel::Controllers::MainMachine {

void TitleScreenBehaviour::Enter() {
    if (auto creation = Get<ViewCreationData>())
        _view = StateBehaviorExtensions::LoadGameView<UI::TitleView>(*this, *creation);
    auto* view = _view.Get();
    if (!view)
        return;
    if (Has<Model::SaveFile::PersistentData>())
        if (auto* text = view->stageText.Get())
            text->SetParameter(
                "LEVEL_NUMBER",
                std::to_string(Get<Model::SaveFile::PersistentData>()->gameProgress.currentStage +
                               1));
    // On the view, so the wait ends with it.
    view->StartRoutine(WaitAndMove());
}

engine::Routine TitleScreenBehaviour::WaitAndMove() {
    Util::SfxManager* sfx = SfxOf(*stm);
    if (sfx && sfx->MusicSource())
        sfx->MusicSource()->Stop();
    float seconds = 0.0f;
    if (auto* view = _view.Get()) {
        seconds = view->AnimationDuration;
        if (sfx)
            sfx->Play(view->StageStartSfx.get());
    }
    engine::Wait wait = engine::WaitForSecondsRealtime(seconds);
    co_await wait;
    sfx = SfxOf(*stm);
    if (sfx && sfx->MusicSource())
        sfx->MusicSource()->Play();
    ChangeState(MainMachineState::PLAYING);
}

void TitleScreenBehaviour::Exit() {
    if (auto* view = _view.Get())
        view->StopAllRoutines();
    StateBehaviorExtensions::UnloadGameView(*this, _view.Get());
    _view.Reset();
}

}  // namespace Ombrel::Controllers::MainMachine
