// playing_behaviour.h -- hosts one stage attempt: initialises the match controller, turns its
// victory and game-over into state changes, and pauses on the pause button.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "gameplay/common/event.h"
#include "gameplay/match/match_reporter.h"
#include "model/config/game/game_config.h"
#include "model/gameplay/stage_results.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "screens/playing/play_view.h"

namespace Ombrel::Controllers::MainMachine {

class PlayingBehaviour : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.PlayingBehaviour";
    void Enter() override;
    void Exit() override;

private:
    void InitializeStage();
    void SetupDebug();
    void AddTutorials();
    void CleanupDebug();
    void HandleGameVictory();
    void HandleGameOver(bool killedByBossOrLastWave);
    void PauseGame() { ChangeState(MainMachineState::PAUSED); }

    engine::Handle<UI::PlayView> _view;
    std::shared_ptr<Model::Gameplay::StageResults> _results;
    Model::SaveFile::GameProgress* _progress = nullptr;
    std::shared_ptr<const Model::GameConfig> _config;
    engine::AudioClipPtr _bgMusic;
    std::shared_ptr<Model::SaveFile::PersistentData> _data;
    // Reports the match to the machine and the services for as long as the match states last.
    std::unique_ptr<Gameplay::MatchReporter> _reporter;
    Gameplay::Subscription _victory, _gameOver;
};

}  // namespace Ombrel::Controllers::MainMachine
