// game_controller.h -- the match flow: sets the stage up from the progress and the
// configuration, feeds one wave row per turn, lets the shooter aim and fire, watches the bullets
// until the last one is back (hurrying them when a turn drags on), advances the pieces, damages
// the wall, pays coins for kills, and ends in victory or game over. Also runs powerups on
// request and revives after an advert. It only raises events: the HUD, the music and the
// reporter (analytics, progression lines, the machine's messages) listen to them.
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
#include "gameplay/common/event.h"
#include "gameplay/match/active_pieces.h"
#include "gameplay/match/match_state.h"
#include "model/config/game/game_config.h"
#include "model/gameplay/stage_results.h"
#include "model/progress/game_progress.h"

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

    using State = TurnState;

    // A destruction effect: an object template destroyed `timeToDestroy` seconds after it appears.
    struct Gfx {
        float timeToDestroy = 1.0f;
        std::string objectTemplate;
        void Instantiate(engine::Vector3 position, engine::Transform* parent,
                         engine::Scene& scene) const;
    };

    // What a powerup does, run to its end by UsePowerup (the actions come with the powerups).
    using PowerupExecute = std::function<engine::Routine(GameController&)>;

    // Scene references, set before the object wakes (BuildBoardScene gives them).
    engine::Handle<Player> player;
    engine::Handle<Board> board;
    engine::Handle<engine::SpriteRenderer> boardBackground;
    engine::Handle<WallController> wallController;
    engine::Handle<engine::SceneObject> nextPosition;

    // Designer data.
    Model::Gameplay::Asset<Model::Gameplay::Wall> wall;  // the configuration's when left empty
    Model::Gameplay::Asset<Model::Gameplay::ShakePreset> victoryShake;
    std::string pieceTemplate = "piece";
    std::vector<Gfx> destructionGfx{{0.6f, "fx_pop"}};
    std::string ingameMusic = "music_match";
    std::string bossMusic = "music_boss";
    std::string hitEnemyEffect = "fx_hit_spark";
    // Runs a powerup asset; unset: the powerup does nothing.
    std::function<engine::Routine(const Model::Gameplay::PowerupsActions::PowerupAction&,
                                  GameController&)>
        powerupExecutor;

    // --- events, raised synchronously in the order the match meets them ---
    Event<> OnGameVictory;
    Event<bool> OnGameOver;  // killed by a boss or on the last wave: no revive offered
    Event<> OnPause;
    Event<> OnPieceReachedLastRow;
    Event<> OnFiredGun;
    Event<> OnAllBulletsReturned;
    // The match is set up (after its music); the HUD lays everything out.
    Event<> OnMatchStarted;
    Event<> OnRevived;  // before the last row goes
    Event<State> OnStateChanged;
    Event<> OnAimingStarted;              // every entry into aiming
    Event<bool> OnInteractionChanged;     // whether the shooter is live, after every state change
    Event<> OnVolleyBack;                 // the last bullet of a volley came back
    Event<int> OnBulletsSpedUp;           // 1, then 2
    Event<> OnTurnForced;                 // the fast bullets hit nothing for too long
    Event<int, int> OnCoinsEarned;        // the piece's base reward, the match's coins so far
    Event<engine::Color> OnSplatter;      // a bomb piece died; its tint
    Event<bool> OnWallHealthChanged;      // true: a piece hit the wall
    Event<int> OnWallDamaged;             // what one advance took off the wall, after its steps
    Event<const std::string&> OnMessage;  // a character message term
    Event<const std::string&> OnMusicChanged;
    Event<> OnWaveStarted;      // a new row is on the board
    Event<> OnLastWaveCleared;  // the final kill is over; the victory follows
    Event<> OnWavesPreloaded;   // a burst is over
    Event<> OnStageChanged;
    Event<> OnWaveChanged;
    Event<> OnShotsChanged;     // the challenge shot counter
    Event<> OnGunStatsChanged;  // power or shots changed (debug strip)
    Event<> OnEndlessNewLevel;
    Event<const MatchEnd&> OnMatchEnded;  // before OnGameVictory / OnGameOver

    GameController();
    ~GameController() override;
    GameController(const GameController&) = delete;

    // The configuration, progress and results must outlive the match.
    void Initialize(std::shared_ptr<const Model::GameConfig> config,
                    Model::SaveFile::GameProgress& progress,
                    std::shared_ptr<Model::Gameplay::StageResults> results);
    // A timed sequence for the caller to start on this controller.
    engine::Routine UsePowerup(PowerupExecute execute);
    // The routine shares the action, so it may start after the caller let go of it.
    engine::Routine UsePowerup(
        Model::Gameplay::Asset<Model::Gameplay::PowerupsActions::PowerupAction> action);
    void Revive();
    // Arranges a match that has already used `revives` revives (the failure screen's tests and
    // tools); a match's own revives count through Revive.
    void SetRevivesUsed(int revives) { _match.revives = revives; }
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

    const MatchState& Match() const { return _match; }
    float MatchTime() const { return _deathTime - _startTime; }
    bool IsPlayerTurn() const;
    const std::vector<engine::Handle<Piece>>& ActivePieces() const { return *_activePieces; }
    // The same list as the machine's data table shares it (tutorials and powerups read it).
    std::shared_ptr<ActivePieceList> SharedPieces() const { return _activePieces; }
    const std::vector<engine::Handle<Bullet>>& ActiveBullets() const { return _activeBullets; }
    int WaveCount() const;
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
    void EndMatch(MatchEnding ending);
    bool IsLastWave() const;
    void StartChallengeRound();
    void CreateHitEffectPool();
    void RaiseShotsChanged();
    float Now() const;
    void SetupGun();

    struct PieceLinks {
        engine::Handle<Piece> piece;
        Subscription attacked, damaged, reachedWall, advanced;
        int stepsInFlight = 0;  // steps ordered and not yet ended
    };

    MatchState _match;
    // Shared with the machine's data table (tutorials and powerups read it).
    std::shared_ptr<ActivePieceList> _activePieces;
    std::vector<PieceLinks> _pieceLinks;
    std::vector<engine::Handle<Bullet>> _activeBullets;
    Model::Gameplay::WaveGrid _enemies;
    std::shared_ptr<Model::Gameplay::StageResults> _stageResults;
    float _lastBulletInteractionTime = 0.0f;
    std::shared_ptr<const Model::GameConfig> _config;
    float _startTime = 0.0f;
    float _deathTime = 0.0f;
    std::unique_ptr<EasyPool<SpriteAnimator>> _hitEffectPool;
    engine::Handle<SpriteAnimator> _hitEffectTemplate;
    int _wallDamageSum = 0;
    const Model::Gameplay::IEnemySpawnPattern* _spawnPattern = nullptr;
    float _lastHitTime = 0.0f;
    int _wavesToPreload = 0;
    Model::SaveFile::GameProgress* _progress = nullptr;
    bool _shownDamageMessage = false;
    int _lastWaveClear = 0;
    int _emptyWavesInARow = 0;  // endless advances in a row that spawned nothing
    engine::RoutineHandle _advanceRoutine;
    Subscription _bulletHandler;
    Subscription _wallSubscription, _startedShootingSubscription, _firedGunSubscription;
};

}  // namespace Ombrel::Gameplay
