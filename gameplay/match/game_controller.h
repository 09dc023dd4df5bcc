// game_controller.h -- runs one match: sets the stage up from the progress and the
// configuration, feeds one wave row per turn, lets the shooter aim and fire, watches the bullets
// until the last one is back (hurrying them when a turn drags on), advances the pieces, damages
// the wall, pays coins for kills, and ends in victory or game over. Also runs powerups on
// request, revives after an advert and keeps the HUD values current.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_event.h"
#include "gameplay/common/event.h"
#include "gameplay/match/active_pieces.h"
#include "gameplay/match/match_hud.h"
#include "model/config/game/game_config.h"
#include "model/gameplay/stage_results.h"
#include "save/records/game_progress.h"

namespace Ombrel::Util::ModularStateMachine {
class IMSM;
}
namespace Ombrel::UI::Gameplay {
class GameplayView;
class DebugGameplayView;
}  // namespace Ombrel::UI::Gameplay

namespace Ombrel::Gameplay {

class Board;
class Bullet;
class Piece;
class Player;
class SpriteAnimator;
class WallController;
template <typename T>
class EasyPool;

class GameController final : public engine::Component {
public:
    inline static const std::string STAT_WAVES_PLAYED = "WavesPlayed";
    inline static const std::string STAT_ENEMIES_DESTROYED = "EnemiesDestroyed";
    inline static const std::string STAT_DAMAGE_TAKEN = "DamageTaken";
    inline static const std::string STAT_DAMAGE_DEALT = "DamageDealt";
    inline static const std::string STAT_GAMES_LOST = "GamesLost";
    inline static const std::string STAT_GAMES_WON = "GamesWon";
    inline static const std::string STAT_FIRED_GUN = "FireGun";
    inline static const std::string STAT_ENEMIES_SPAWNED = "EnemiesSpawned";
    static constexpr float TIME_TO_SPEED_BULLETS = 2.5f;
    static constexpr float TIME_TO_SPEED_BULLETS_AGAIN = 7.0f;
    static constexpr float TIME_TO_CANCEL_BULLETS = 2.0f;
    static constexpr int ENDLESS_WAVE_COUNT = 2147483647;

    enum class State {
        Aiming = 0,
        Attacking = 1,
        UsingPowerup = 2,
        Advancing = 3,
        GameOver = 4,
        Victory = 5
    };

    // A destruction effect: an object template destroyed `timeToDestroy` seconds after it appears.
    struct Gfx {
        float timeToDestroy = 1.0f;
        std::string objectTemplate;
        void Instantiate(engine::Vector3 position, engine::Transform* parent,
                         engine::Scene& scene) const;
    };

    // What a powerup does, run to its end by UsePowerup (the actions come with the powerups).
    using PowerupExecute = std::function<engine::Routine(GameController&)>;

    // Scene references (BuildBoardScene gives the board's; the HUD and the debug strip are
    // optional).
    engine::Handle<UI::Gameplay::GameplayView> ui;
    engine::Handle<UI::Gameplay::DebugGameplayView> debugUi;
    engine::Handle<Player> player;
    engine::Handle<Board> board;
    engine::Handle<engine::SpriteRenderer> boardBackground;
    engine::Handle<WallController> wallController;
    engine::Handle<engine::SceneObject> nextPosition;

    Model::Gameplay::Asset<Model::Gameplay::Gun> gun;
    Model::Gameplay::Asset<Model::Gameplay::Character> character;
    Model::Gameplay::Asset<Model::Gameplay::Wall> wall;  // the configuration's when left empty
    int stage = 0;
    int wave = 0;
    int wallHealth = 10;
    int power = 0;
    int shots = 0;
    int revives = 0;
    Model::Gameplay::Asset<Model::Gameplay::ShakePreset> victoryShake;
    std::string pieceTemplate = "piece";
    std::vector<Gfx> destructionGfx{{0.6f, "fx_pop"}};
    std::string ingameMusic = "music_match";
    std::string bossMusic = "music_boss";
    std::string hitEnemyEffect = "fx_hit_spark";

    Event<> OnGameVictory;
    Event<bool> OnGameOver;  // killed by a boss or on the last wave: no revive offered
    Event<> OnPause;
    Event<> OnPieceReachedLastRow;
    Event<> OnFiredGun;
    Event<> OnAllBulletsReturned;

    // The HUD's values; the view mirrors them (hudChanged after every layout).
    MatchHud hud;
    std::function<void(const MatchHud&)> hudChanged;
    // Where music goes; unset: the scene's SfxManager if it has one, else silent.
    std::function<void(const std::string& clip)> playMusic;
    // Every debug log line of the match, as written (tests, tools); also sent to the services log.
    std::function<void(const std::string&)> logLine;
    // Runs a powerup asset; unset: the powerup does nothing.
    std::function<engine::Routine(const Model::Gameplay::PowerupsActions::PowerupAction&,
                                  GameController&)>
        powerupExecutor;

    GameController();
    ~GameController() override;
    GameController(const GameController&) = delete;

    // `msm` may be null (development entry, tests): messages and shared data are skipped then.
    // The configuration, progress and results must outlive the match.
    void Initialize(Util::ModularStateMachine::IMSM* msm,
                    std::shared_ptr<const Model::GameConfig> config,
                    Model::SaveFile::GameProgress& progress,
                    std::shared_ptr<Model::Gameplay::StageResults> results);
    // A timed sequence for the caller to start on this controller.
    engine::Routine UsePowerup(PowerupExecute execute);
    engine::Routine UsePowerup(const Model::Gameplay::PowerupsActions::PowerupAction& action);
    void Revive();
    void PreloadWaves(int n) { _wavesToPreload = n; }
    void DestroyActiveBullets();
    void PauseGame() { OnPause.Invoke(); }

    // Debug strip.
    void DebugWaveUp();
    void DebugStageUp();
    void DebugCycleWeapon() {}
    void DebugPowerUp();
    void DebugShotsUp();
    void DebugAdvance() { SetState(State::Advancing); }
    void DebugNextStage();

    float MatchTime() const { return _deathTime - _startTime; }
    bool IsPlayerTurn() const;
    const std::vector<engine::Handle<Piece>>& ActivePieces() const { return *_activePieces; }
    const std::vector<engine::Handle<Bullet>>& ActiveBullets() const { return _activeBullets; }
    State CurrentState() const { return _state; }
    int WaveCount() const;
    int StartingStage() const { return _startingStage; }
    int ChallengeShots() const { return _challengeShots; }
    Model::SaveFile::GameMode Mode() const { return _mode; }
    float NextPlayerStartPositionX() const { return _nextPlayerStartPositionX; }
    int SpeedUps() const { return _areBulletsSpedUp; }
    const Model::Gameplay::StageResults* Results() const { return _stageResults.get(); }
    // Adds a piece as a wave row does (statistics, events, the active list); null for an empty
    // cell. Rows other than 0 are for tools that lay a board out.
    Piece* AddPiece(const Model::Gameplay::EnemySpawn& cell, int column, int row = 0);
    // The reward a kill of a piece worth `goldReward` pays with this match's gun and boosters.
    int KillReward(int goldReward) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetState(State newState);
    void HandleStartedShooting();
    void HandleFiredGun();
    void HandleBulletCreated(engine::Handle<Bullet> bullet);
    void HandleBulletTouchedWall(Bullet& bullet);
    void HandlePieceAttacked(Piece& piece, Bullet* bullet, engine::Vector3 point);
    void HandlePieceDamaged(Piece& piece);
    void HandlePieceReachedWall(Piece& piece);
    void CheckBulletSpeed();
    void StartAdvance();
    engine::Routine Advance();
    engine::Routine AdvanceNWaves(int n, bool wait);
    engine::Routine LastKill();
    engine::Routine PlayHitEffect(engine::Vector3 point, float rotation);
    engine::Routine PowerupRoutine(PowerupExecute execute);
    void SpawnRow(int waveIndex);
    void StepPiece(Piece& piece);
    bool StepsInFlight() const;
    void RemovePiece(Piece& piece);
    void RemoveAllPieces();
    void RemoveAllBullets();
    void Victory();
    void GameOver(bool isBoss);
    void GameOverChallenge();
    bool IsLastWave() const;
    void StartChallengeRound();
    void WriteProgressionComplete();
    void Log(const std::string& line);
    void PlayMusic(const std::string& clip);
    void ShowIngameMessage(const std::string& term);
    void PlayWallDamageAnimation(int damage);
    void EndMatchAnalytics(bool won);
    void StartMatchAnalytics();
    const std::string& ModeName() const;
    float Now() const;
    void SetupGun();
    // HUD layout.
    void LayoutAll();
    void LayoutStage();
    void LayoutWave();
    void LayoutAttackPower();
    void LayoutWallHealth();
    void LayoutShots();
    void LayoutDebug();
    void HudChanged();
    void ConnectView();
    engine::Routine HideMessageLater(float seconds);

    struct PieceLinks {
        engine::Handle<Piece> piece;
        Subscription attacked, damaged, reachedWall, advanced;
        int stepsInFlight = 0;  // steps ordered and not yet ended
    };

    // Shared with the machine's data table (tutorials and powerups read it).
    std::shared_ptr<ActivePieceList> _activePieces;
    std::vector<engine::ui::UiEvent<>::Connection> _viewConnections;
    engine::Tween _wallHealthPunch;
    engine::Tween _wallDamageTweens[3];
    engine::RoutineHandle _messageRoutine;
    std::vector<PieceLinks> _pieceLinks;
    std::vector<engine::Handle<Bullet>> _activeBullets;
    Model::Gameplay::WaveGrid _enemies;
    State _state = State::Advancing;
    float _nextPlayerStartPositionX = 0.0f;
    std::shared_ptr<Model::Gameplay::StageResults> _stageResults;
    float _lastBulletInteractionTime = 0.0f;
    int _areBulletsSpedUp = 0;
    std::shared_ptr<const Model::GameConfig> _config;
    float _startTime = 0.0f;
    float _deathTime = 0.0f;
    std::unique_ptr<EasyPool<SpriteAnimator>> _hitEffectPool;
    engine::Handle<SpriteAnimator> _hitEffectTemplate;
    int _wallDamageSum = 0;
    const Model::Gameplay::IEnemySpawnPattern* _spawnPattern = nullptr;
    bool sentWaveInfo = true;
    float _lastHitTime = 0.0f;
    int _wavesToPreload = 0;
    Util::ModularStateMachine::IMSM* _msm = nullptr;
    Model::SaveFile::GameProgress* _progress = nullptr;
    int _startingStage = 0;
    bool _shownDamageMessage = false;
    int _challengeShots = 0;
    int _lastWaveClear = 0;
    Model::SaveFile::GameMode _mode = Model::SaveFile::GameMode::Regular;
    engine::RoutineHandle _advanceRoutine;
    Subscription _bulletHandler;
    Subscription _wallSubscription, _startedShootingSubscription, _firedGunSubscription;
};

const char* ToString(GameController::State state);

}  // namespace Ombrel::Gameplay
