/*
 * Runs stage attempts on the play view's match controller and turns their outcome into state
 * changes. Enter gathers the view, progress and config, starts the first attempt, then subscribes
 * to victory and game over. Both outcomes pass the shared StageResults on as a state parameter
 * before changing state. A retry message starts another attempt with the same subscriptions, and
 * Exit records what was used and releases everything Enter took.
 */
#include "screens/playing/playing_behaviour.h"

#include "framework/app/back_msg.h"
#include "model/config/game/constants.h"
#include "model/main_machine/messages.h"
#include "screens/common/failed_game_param.h"
#include "screens/common/scene_of.h"
#include "screens/tutorials/faster_balls_tutorial_behaviour.h"
#include "screens/tutorials/first_play_tutorial_behaviour.h"
#include "screens/tutorials/lose_condition_tutorial_behaviour.h"
#include "screens/tutorials/shield_tutorial_behaviour.h"

namespace Ombrel::Controllers::MainMachine {

namespace {
constexpr const char* kNextStageButton = "NextStage";
}

void PlayingBehaviour::Enter() {
    // Remembers the clip on the music source, or the default track if there is no source, so that
    // Exit can play it again.
    if (auto* sfx = SfxOf(*stm))
        _bgMusic = sfx->MusicSource() ? sfx->MusicSource()->Clip() : sfx->musicTrack;
    _view = Get<UI::PlayView>();
    _data = Get<Model::SaveFile::PersistentData>();
    _progress = _data ? &_data->gameProgress : nullptr;
    _config = Model::Constants::Config;
    // The reporter is attached before InitializeStage, so it already exists when the first attempt
    // starts.
    if (auto* gc = _view ? _view->GameController.Get() : nullptr)
        _reporter = std::make_unique<Gameplay::MatchReporter>(*gc, *stm);
    InitializeStage();
    if (auto* gc = _view ? _view->GameController.Get() : nullptr) {
        _victory = gc->OnGameVictory.Subscribe([this] { HandleGameVictory(); });
        _gameOver = gc->OnGameOver.Subscribe([this](bool boss) { HandleGameOver(boss); });
    }
    AddMessageHandler<RetryStageMsg>([this](const RetryStageMsg&) { InitializeStage(); });
    if (auto* hud = _view ? _view->GameplayView.Get() : nullptr)
        if (auto* pause = hud->pauseButton.Get())
            AddListener(pause->onClick, [this] { PauseGame(); });
    // Back pauses as the pause button does, while play is live.
    AddMessageHandler<BackMsg>([this](const BackMsg& back) {
        // Back is offered only while PLAYING is the machine's current state; in other states this
        // handler leaves it alone.
        if (_view && emsm->CurrentStateId() == static_cast<int>(MainMachineState::PLAYING))
            back.Offer(_view->GetObject(), "paused the match", [this] { PauseGame(); });
    });
    SetupDebug();
    AddTutorials();
}

void PlayingBehaviour::AddTutorials() {
    if (!_config || !_config->TutorialsEnabled || !_progress)
        return;
    const auto& t = _progress->tutorialProgress;
    // Each tutorial depends on its own saved flag, so a player with none of the four set gets all
    // four behaviours at once.
    if (!t.BasicGameplay)
        AddBehavior<FirstPlayTutorialBehaviour>();
    if (!t.LoseCondition)
        AddBehavior<LoseConditionTutorialBehaviour>();
    if (!t.FasterBalls)
        AddBehavior<FasterBallsTutorialBehaviour>();
    if (!t.Shield)
        AddBehavior<ShieldTutorialBehaviour>();
}

void PlayingBehaviour::InitializeStage() {
    // Every attempt gets a new results object, so a retry cannot overwrite results already handed
    // to another state. The controller receives the same object that the outcome handlers later
    // pass on.
    _results = std::make_shared<Model::Gameplay::StageResults>();
    auto* gc = _view ? _view->GameController.Get() : nullptr;
    if (gc && _progress && _config)
        gc->Initialize(_config, *_progress, _results);
}

void PlayingBehaviour::SetupDebug() {
    // The debug button takes the same path as a real victory, orbs included.
    SendMessage(AddDebugButtonMsg{kNextStageButton, [this] { HandleGameVictory(); }});
}

void PlayingBehaviour::CleanupDebug() {
    SendMessage(RemoveDebugButtonMsg{kNextStageButton});
}

void PlayingBehaviour::HandleGameVictory() {
    if (_config)
        _results->earnedOrbs = _config->OrbsEarnedPerStage;
    // The parameter is set before the state change so that it is in place when VICTORY is entered.
    SetParam<Model::Gameplay::StageResults>(_results);
    ChangeState(MainMachineState::VICTORY);
}

void PlayingBehaviour::HandleGameOver(bool killedByBossOrLastWave) {
    // A lost stage is given the same orb amount as a won one. FAILED_STAGE also receives the flag
    // saying whether the boss or last wave ended the match.
    if (_config)
        _results->earnedOrbs = _config->OrbsEarnedPerStage;
    SetParam<Model::Gameplay::StageResults>(_results);
    SetParam<FailedGameParam>(
        std::make_shared<FailedGameParam>(FailedGameParam{killedByBossOrLastWave}));
    ChangeState(MainMachineState::FAILED_STAGE);
}

void PlayingBehaviour::Exit() {
    CleanupDebug();
    if (auto* sfx = SfxOf(*stm))
        sfx->PlayMusic(_bgMusic);
    if (_progress) {
        // The selected ids are optional; only a gun or character that was actually chosen is
        // marked as used.
        if (_progress->selectedGunId)
            _progress->GetWeaponProgress(*_progress->selectedGunId).HasBeenUsed = true;
        if (_progress->selectedCharacterId)
            _progress->GetCharacterProgress(*_progress->selectedCharacterId).HasBeenUsed = true;
    }
    // The callbacks capture this and the reporter was built on the controller, so they go before
    // the view handle and data are released.
    _victory = {};
    _gameOver = {};
    _reporter.reset();
    if (auto* hud = _view ? _view->GameplayView.Get() : nullptr)
        if (auto* pause = hud->pauseButton.Get())
            RemoveListener(pause->onClick);
    _view.Reset();
    _results.reset();
    // This raw pointer points into _data, so it is cleared before the shared pointer that keeps
    // the progress alive.
    _progress = nullptr;
    _config.reset();
    _data.reset();
    _bgMusic.reset();
}

}  // namespace Ombrel::Controllers::MainMachine
