// game_controller_endings.cpp -- how a match ends (the final kill, victory, game over), the
// revive, the powerups and the debug strip's operations.
#include <algorithm>

#include "engine/scene/scene.h"
#include "gameplay/board/board.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/match_feedback.h"
#include "gameplay/match/game_controller.h"
#include "gameplay/shooting/player.h"

namespace Ombrel::Gameplay {

using Model::SaveFile::GameMode;

namespace {
// Closes a match or brings it back into play. Victory and both game-over paths go through
// EndMatch, which reports the result before their own events are raised; LastKill is the timed
// slow-motion sequence that records the last match's data. Revive and PowerupRoutine instead
// return control to the turn states, though a powerup that empties the board after the final wave
// leads to Victory.
constexpr float kSlowMoSpeed = 20.0f;  // how fast the final kill slows the game down
constexpr float kSlowMoHold = 0.5f;    // game seconds the final kill stays slowed
}  // namespace

engine::Routine GameController::LastKill() {
    if (_stageResults && _progress) {
        // Taken before the slow motion starts, so the recorded match time leaves it out.
        _stageResults->LastMatchTime = Now() - _startTime;
        _stageResults->LastSelectedGunId = _progress->selectedGunId.value_or("null");
        _stageResults->LastWeaponPowerLevel =
            _progress->GetWeaponProgress(_stageResults->LastSelectedGunId).powerLevel;
        _stageResults->LastStage = _progress->currentStage;
    }
    const float slowMo = _config ? _config->InGameSettings.VictorySlowMotionTimeScale : 1.0f;
    float t = 0.0f;
    MatchFeedback::Of(GetScene()).PlayShake(victoryShake);
    engine::Time& time = GetScene().GetTime();
    while (true) {
        // Blends from normal speed to slowMo as t goes from 0 to 1: with slowMo 0.2 and t 0.5 the
        // scale is 0.6. The exit test comes after this line so that the full slowdown is applied
        // even when t overshoots 1.
        time.SetTimeScale(1.0f + (slowMo - 1.0f) * std::clamp(t, 0.0f, 1.0f));
        if (t >= 1.0f)
            break;
        t += time.DeltaTime() * kSlowMoSpeed;
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(kSlowMoHold);
    // The time scale belongs to the whole scene, so it must be put back or play would stay slowed.
    GetScene().GetTime().SetTimeScale(1.0f);
}

void GameController::EndMatch(MatchEnding ending) {
    OnMusicChanged.Invoke(ingameMusic);
    MatchEnd end;
    end.ending = ending;
    end.matchSeconds = Now() - _startTime;
    // Read here because Victory resets the try counter only after this call.
    end.levelTry = _progress ? _progress->levelCurrentTry : 0;
    OnMatchEnded.Invoke(end);
}

void GameController::Victory() {
    if (_stageResults)
        _stageResults->AddToStat(STAT_GAMES_WON, 1);
    EndMatch(MatchEnding::Victory);
    OnGameVictory.Invoke();
    // Wave and stage change only after the victory events, so their listeners still see the
    // finished match's values. Only the regular mode moves on a stage and clears the tries.
    _match.wave = 0;
    if (_match.mode == GameMode::Regular) {
        _match.stage += 1;
        if (_progress)
            _progress->levelCurrentTry = 0;
    }
    OnStageChanged.Invoke();
    OnWaveChanged.Invoke();
}

void GameController::GameOver(bool isBoss) {
    SetState(State::GameOver);
    if (wall)
        MatchFeedback::Of(GetScene()).PlaySfx(wall->deathSfx);
    if (_stageResults)
        _stageResults->AddToStat(STAT_GAMES_LOST, 1);
    EndMatch(MatchEnding::GameOver);
    // Stamped before OnGameOver, so MatchTime() already covers this match when its listeners run.
    _deathTime = Now();
    OnGameOver.Invoke(isBoss || IsLastWave());
}

void GameController::GameOverChallenge() {
    if (wall)
        MatchFeedback::Of(GetScene()).PlaySfx(wall->deathSfx);
    if (_stageResults)
        _stageResults->AddToStat(STAT_GAMES_LOST, 1);
    EndMatch(MatchEnding::ChallengeOver);
    _deathTime = Now();
    // Always true, so a lost challenge offers no revive.
    OnGameOver.Invoke(true);
}

void GameController::Revive() {
    OnRevived.Invoke();
    const Board* b = board.Get();
    const int lastRow = b ? b->rows - 1 : 8;
    // Works on a copy, so removing pieces cannot disturb the loop.
    const ActivePieceList pieces = *_activePieces;
    for (const auto& h : pieces)
        if (Piece* p = h.Get(); p && p->Row() == lastRow)
            RemovePiece(*p);
    // Without a configuration the wall keeps the health it had.
    _match.wallHealth =
        _config ? _config->InGameSettings.WallHealthAfterRevive.Value() : _match.wallHealth;
    _match.revives += 1;
    OnWallHealthChanged.Invoke(false);
    SetState(State::Aiming);
}

engine::Routine GameController::UsePowerup(PowerupExecute execute) {
    return PowerupRoutine(std::move(execute));
}

engine::Routine GameController::UsePowerup(
    Model::Gameplay::Asset<Model::Gameplay::PowerupsActions::PowerupAction> action) {
    PowerupExecute execute;
    if (powerupExecutor && action) {
        auto runner = powerupExecutor;
        // The closure owns the action and a copy of the executor, so neither depends on the caller
        // or on a later change to powerupExecutor.
        execute = [action = std::move(action), runner](GameController& c) {
            return runner(*action, c);
        };
    }
    return PowerupRoutine(std::move(execute));
}

// Takes execute by value so that it lives in the coroutine for as long as the action runs. An
// empty one still passes through UsingPowerup for a frame.
engine::Routine GameController::PowerupRoutine(PowerupExecute execute) {
    SetState(State::UsingPowerup);
    if (execute) {
        engine::Routine action = execute(*this);
        co_await std::move(action);
    }
    co_await engine::NextFrame();
    // Pieces left on the board give the player the aim back without an advance. With an empty
    // board and 10 waves, wave 9 advances and wave 10 wins.
    if (!_activePieces->empty())
        SetState(State::Aiming);
    else if (_match.wave < WaveCount())
        SetState(State::Advancing);
    else
        Victory();
}

// --- debug strip ---

void GameController::DebugWaveUp() {
    _match.wave += 1;
    OnWaveChanged.Invoke();
}

void GameController::DebugStageUp() {
    _match.stage += 1;
    OnStageChanged.Invoke();
}

void GameController::DebugPowerUp() {
    _match.power += 1;
    if (Player* p = player.Get())
        p->DEBUG_SetStats(_match.power, _match.shots);
    SetupGun();
    OnGunStatsChanged.Invoke();
}

void GameController::DebugShotsUp() {
    _match.shots += 1;
    if (Player* p = player.Get())
        p->DEBUG_SetStats(_match.power, _match.shots);
    OnGunStatsChanged.Invoke();
}

void GameController::DebugNextStage() {
    // Victory does not wait for this routine to finish.
    StartRoutine(LastKill());
    Victory();
}

}  // namespace Ombrel::Gameplay
