/*
 * Shows the stage card, then moves on to play without needing a tap. Enter loads the view and
 * starts WaitAndMove on it; that routine silences the music, plays the card's sound, waits, and
 * restarts the music just before changing state. Exit stops the routine before unloading the view.
 */
#include "screens/startup/title_screen_behaviour.h"

#include <string>

#include "framework/app/back_msg.h"
#include "framework/app/state_behavior_extensions.h"
#include "model/progress/persistent_data.h"
#include "screens/common/scene_of.h"
#include "screens/quit/quit_confirm_behaviour.h"

namespace Ombrel::Controllers::MainMachine {

void TitleScreenBehaviour::Enter() {
    if (auto creation = Get<ViewCreationData>())
        _view = StateBehaviorExtensions::LoadGameView<UI::TitleView>(*this, *creation);
    auto* view = _view.Get();
    if (!view)
        return;
    // The stored stage counts from zero: 0 is shown as 1.
    if (Has<Model::SaveFile::PersistentData>())
        if (auto* text = view->stageText.Get())
            text->SetParameter(
                "LEVEL_NUMBER",
                std::to_string(Get<Model::SaveFile::PersistentData>()->gameProgress.currentStage +
                               1));
    AddMessageHandler<BackMsg>([this](const BackMsg& back) {
        // The handle is resolved again when the message arrives, since the view may be gone by
        // then.
        if (auto* v = _view.Get())
            back.Offer(v->GetObject(), "asked whether to quit",
                       [this] { QuitConfirmBehaviour::Open(*this); });
    });
    // On the view, so the wait ends with it.
    view->StartRoutine(WaitAndMove());
}

engine::Routine TitleScreenBehaviour::WaitAndMove() {
    Util::SfxManager* sfx = SfxOf(*stm);
    if (sfx && sfx->MusicSource())
        sfx->MusicSource()->Stop();
    // Stays 0 if the view cannot be resolved, so the wait adds no set delay.
    float seconds = 0.0f;
    if (auto* view = _view.Get()) {
        seconds = view->AnimationDuration;
        if (sfx)
            sfx->Play(view->StageStartSfx.get());
    }
    engine::Wait wait = engine::WaitForSecondsRealtime(seconds);
    co_await wait;
    // The card holds while the player is asked whether to quit.
    engine::Wait asking = engine::WaitWhile([this] { return Has<UI::QuitConfirmView>(); });
    co_await asking;
    // Looked up afresh because the pointer from before the two waits may no longer be valid.
    sfx = SfxOf(*stm);
    if (sfx && sfx->MusicSource())
        sfx->MusicSource()->Play();
    ChangeState(MainMachineState::PLAYING);
}

void TitleScreenBehaviour::Exit() {
    // Stopped first so that a pending wait cannot resume and request PLAYING after this state was
    // left.
    if (auto* view = _view.Get())
        view->StopAllRoutines();
    StateBehaviorExtensions::UnloadGameView(*this, _view.Get());
    _view.Reset();
}

}  // namespace Ombrel::Controllers::MainMachine
