// game_controller.cpp -- the match's set-up, its states and the advance routine. The volley
// lives in game_controller_bullets.cpp, pieces and kills in game_controller_pieces.cpp, the
// endings and powerups in game_controller_endings.cpp.
#include "gameplay/match/game_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "framework/util/created_msg.h"
#include "framework/util/easy_pool.h"
#include "framework/util/messager.h"
#include "gameplay/board/board.h"
#include "gameplay/board/next_position_marker.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/match_art.h"
#include "gameplay/common/match_config.h"
#include "gameplay/common/match_feedback.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/common/shooting_finished_msg.h"
#include "gameplay/common/sprite_animator.h"
#include "gameplay/shooting/bullet.h"
#include "gameplay/shooting/player.h"
#include "gameplay/shooting/wall_controller.h"

namespace Ombrel::Gameplay {

using Model::SaveFile::GameMode;

namespace {
constexpr float kStepWait = 0.5f;      // the shortest wait of an advance
constexpr float kBurstWait = 0.5f;     // between the rows of a burst with waits
constexpr float kVictoryDelay = 1.0f;  // a wall hit emptied the board after the last wave
constexpr float kStepGrace = 0.5f;     // longest wait for the pieces' steps to end
// Endless rows that spawn nothing follow at once; this many in a row means the pattern can
// never place an enemy, and the advance would spin without giving a frame back.
constexpr int kMaxEmptyEndlessWaves = 1000;
}  // namespace

// Does nothing for an empty template name. Otherwise the effect gets a random whole-degree turn
// about z, plays its animation if it has an animator, and is destroyed after `timeToDestroy`.
void GameController::Gfx::Instantiate(engine::Vector3 position, engine::Transform* parent,
                                      engine::Scene& scene) const {
    if (objectTemplate.empty())
        return;
    engine::SceneObject& fx = ObjectTemplates::Of(scene).Instantiate(objectTemplate, parent);
    fx.GetTransform().SetPosition(position);
    fx.GetTransform().SetEulerAngles(
        {0.0f, 0.0f, static_cast<float>(engine::Random::Range(0, 360))});
    if (auto* animator = fx.GetComponentInChildren<SpriteAnimator>())
        animator->Play("Play");
    engine::Destroy(&fx, timeToDestroy);
}

GameController::GameController() : _activePieces(std::make_shared<ActivePieceList>()) {}

GameController::~GameController() = default;

// The controller's own board wins over the player's; the player's is taken only when the
// controller has none. Afterwards both refer to the same board.
void GameController::Awake() {
    if (Player* p = player.Get()) {
        if (!board.Get())
            board = p->board;
        p->board = board;
        _startedShootingSubscription =
            p->OnStartedShooting.Subscribe([this] { HandleStartedShooting(); });
        _firedGunSubscription = p->OnFiredGun.Subscribe([this] { HandleFiredGun(); });
    }
    if (WallController* w = wallController.Get())
        _wallSubscription =
            w->OnBulletTouchedWall.Subscribe([this](Bullet& b) { HandleBulletTouchedWall(b); });
}

// The handlers capture `this`, so they must be dropped before the controller goes away.
void GameController::OnDestroy() {
    _startedShootingSubscription.Reset();
    _firedGunSubscription.Reset();
    _wallSubscription.Reset();
    _pieceLinks.clear();
    _bulletHandler.Reset();
}

float GameController::Now() const {
    return GetTime().ScaledTime();
}

// SetState enables the player only while aiming, so the component's enabled flag also tells whose
// turn it is.
bool GameController::IsPlayerTurn() const {
    const Player* p = player.Get();
    return p && p->IsEnabled();
}

int GameController::WaveCount() const {
    if (_match.mode == GameMode::Endless)
        return ENDLESS_WAVE_COUNT;
    return static_cast<int>(_enemies.size());
}

// Extra coins are added before multiplying, and the result is rounded down. Gold 10, extra 1, gun
// multiplier 1.5 and booster 2 give 33; an Emergency multiplier of 1.5 then makes 49.5, which is
// rounded down again to 49.
int GameController::KillReward(int goldReward) const {
    const float coinsMultiplier = _match.gun ? _match.gun->coinsMultiplier : 1.0f;
    const int extraCoins = _match.gun ? _match.gun->extraCoins : 0;
    const float booster = _progress ? _progress->boosterModifiers.GoldMultiplier : 1.0f;
    int reward = static_cast<int>(
        std::floor(coinsMultiplier * static_cast<float>(goldReward + extraCoins) * booster));
    if (_match.mode == GameMode::Emergency && _config)
        reward = static_cast<int>(std::floor(_config->EmergencyModeConfig.GoldMultiplier.Value() *
                                             static_cast<float>(reward)));
    return reward;
}

// Rebuilds the match state and ends by entering Advancing, which brings the first row in the modes
// without a challenge burst. `progress` is kept by pointer and read and written during the match,
// so it must outlive it.
void GameController::Initialize(std::shared_ptr<const Model::GameConfig> config,
                                Model::SaveFile::GameProgress& progress,
                                std::shared_ptr<Model::Gameplay::StageResults> results) {
    // 1. What a previous match left goes.
    RemoveAllPieces();
    RemoveAllBullets();
    // A routine still running would make StartAdvance refuse the opening advance of the new match.
    _advanceRoutine.Stop();

    // 2. Stage, gun, character, upgrades, wall.
    _config = std::move(config);
    _progress = &progress;
    _stageResults =
        results ? std::move(results) : std::make_shared<Model::Gameplay::StageResults>();
    // Shares a raw pointer; the controller's own shared pointer keeps the config alive behind it.
    MatchConfig::Of(GetScene()).config = _config.get();
    _match.mode = Model::SaveFile::EffectiveGameMode(progress.currentGameMode);
    _match.stage = progress.currentStage;
    const std::string gunId =
        progress.selectedGunId.value_or(std::string(Model::SaveFile::GameProgress::kDefaultGunId));
    const std::string characterId = progress.selectedCharacterId.value_or(
        std::string(Model::SaveFile::GameProgress::kDefaultCharacterId));
    _match.gun = _config->GetGun(gunId);
    _match.character = _config->GetCharacter(characterId);
    const Model::SaveFile::WeaponProgress& weapon = progress.GetWeaponProgress(gunId);
    _match.power = weapon.powerLevel;
    _match.shots = weapon.extraShots;
    // A wall that is already set is kept, and the config's wall is only the fallback. With
    // neither, the wall has 10 hit points.
    if (!wall)
        wall = _config->Wall;
    _match.wallHealth = wall ? wall->GetHitPoints(progress.wallLevel) : 10;
    _match.wave = 0;
    _emptyWavesInARow = 0;
    _match.challengeShotCount = _config->ChallengesModeConfig.ShotCount.Value();

    // 3-4. The pattern and the stage by mode, then the grid.
    _spawnPattern = nullptr;
    switch (_match.mode) {
        case GameMode::Endless:
            _spawnPattern = _config->EndlessModeConfig.SpawnPattern.get();
            // Endless begins two stages below the current one: stage 7 starts at 5.
            _match.stage = _match.startingStage = progress.currentStage - 2;
            break;
        case GameMode::Challenge:
            _spawnPattern = _config->ChallengesModeConfig.SpawnPattern.get();
            _match.stage = 0;
            break;
        case GameMode::Regular:
        case GameMode::Emergency:
            break;
    }
    // Regular and Emergency always arrive here with no pattern and look theirs up by stage.
    // Endless and Challenge do so only when the config has none, which is logged. The clamp is for
    // the lookup: an endless start at -1 searches as stage 0.
    if (!_spawnPattern) {
        if (_match.mode == GameMode::Endless || _match.mode == GameMode::Challenge)
            engine::Log::Error("GameController: no spawn pattern for mode " +
                               ModeName(_match.mode) + "; playing the regular pattern");
        _spawnPattern = &_config->InGameSettings.FindSpawnPattern(std::max(_match.stage, 0));
    }
    _enemies = _spawnPattern->GetEnemies(_match.stage);
    _match.gridRows = static_cast<int>(_enemies.size());

    // 5. Clock and background.
    _startTime = Now();
    _deathTime = _startTime;
    if (auto* bg = boardBackground.Get(); bg && _match.character)
        bg->sprite = MatchArt::Of(GetScene()).Sprite(_match.character->gameBackground);

    // 6. The shooter.
    if (Player* p = player.Get()) {
        engine::Vector3 pos = p->GetTransform().Position();
        pos.x = 0.0f;
        p->GetTransform().SetPosition(pos);
        if (_match.character)
            p->InitializeCharacter(*_match.character);
        SetupGun();
    }

    // 7-8. Music, then the HUD's layout and the match's start are reported.
    OnMusicChanged.Invoke(ingameMusic);
    OnMatchStarted.Invoke();

    // 9. Hit effects.
    CreateHitEffectPool();

    // 10. One more try at this stage.
    progress.levelCurrentTry += 1;

    // 11. Bullets announce themselves.
    if (!_bulletHandler.IsActive()) {
        if (auto* messager = Util::Messager::Instance(GetScene())) {
            // The check above keeps a second Initialize from registering this handler twice, which
            // would report each bullet two times.
            _bulletHandler = messager->AddMessageHandler<CreatedMsg<engine::Handle<Bullet>>>(
                [this](const CreatedMsg<engine::Handle<Bullet>>& m) {
                    HandleBulletCreated(m.Object);
                });
        }
    }

    // 12. Challenge: the first round; its first aim has already counted one shot.
    if (_match.mode == GameMode::Challenge) {
        // StartChallengeRound adds one before it fetches enemies, so the first round is stage 1.
        _match.stage = 0;
        StartChallengeRound();
        // With 10 shots, the round sets 10, the Aiming at the end of its burst takes it to 9, and
        // this restores 10. The Aiming after the opening advance then takes the first real shot.
        _match.challengeShots += 1;
        RaiseShotsChanged();
    }

    // 13.
    SetState(State::Advancing);
}

void GameController::SetupGun() {
    Player* p = player.Get();
    if (!p || !_match.gun || !_config || !_progress)
        return;
    p->InitializeGun(_match.gun, _match.power, _match.shots,
                     _config->DisplayConfig.BulletsDisplayConfig.ForPowerLevel(_match.power),
                     _progress->boosterModifiers.LaserSight);
}

// Callers change `challengeShots` first, so listeners see the new count together with the fresh
// limit.
void GameController::RaiseShotsChanged() {
    // A remote value: read again whenever the counter is shown.
    if (_config)
        _match.challengeShotCount = _config->ChallengesModeConfig.ShotCount.Value();
    OnShotsChanged.Invoke();
}

// Sets the turn before raising the event, so listeners already read the new state. Entering
// Advancing can run a whole advance in here, including a nested SetState.
void GameController::SetState(State newState) {
    if (auto* marker = nextPosition.Get()) {
        if (auto* m = marker->GetComponent<NextPositionMarker>())
            m->Hide();
        else
            marker->SetActive(false);
    }
    _match.turn = newState;
    OnStateChanged.Invoke(newState);
    switch (newState) {
        case State::Aiming:
            // Counted down in every mode, but Advance ends the match on it only in Challenge.
            _match.challengeShots -= 1;
            OnAimingStarted.Invoke();
            // Unless it is changed before the next advance, the shooter walks back to the centre.
            _match.nextPlayerStartPositionX = 0.0f;
            RaiseShotsChanged();
            break;
        case State::Advancing:
            // Also raised by a match's opening advance, when nothing has been fired yet.
            OnAllBulletsReturned.Invoke();
            // The turn's end is heard before the advance looks at the board: a dose that kills
            // the last piece then leads straight into the final kill, never back to aiming.
            if (auto* messager = Util::Messager::Instance(GetScene()))
                messager->SendMessage(ShootingFinishedMsg{});
            StartAdvance();
            break;
        default:
            break;
    }
    // The advance may already have moved on (a state set inside it): the flag follows the
    // state the match is in now.
    const bool aiming = _match.turn == State::Aiming;
    if (Player* p = player.Get())
        p->SetEnabled(aiming);
    OnInteractionChanged.Invoke(aiming);
}

// A board emptied while aiming ends the turn without a shot. The running check matters because
// StartAdvance would refuse a second advance, leaving the match in Advancing with no new routine
// to move it on.
void GameController::Update() {
    CheckBulletSpeed();
    // The gun goes cold first: the advance may run the final kill.
    if (_match.turn == State::Aiming && _activePieces->empty() && !_advanceRoutine.IsRunning())
        SetState(State::Advancing);
}

void GameController::StartAdvance() {
    // One advance at a time: a second would spawn the next row twice.
    if (_advanceRoutine.IsRunning())
        return;
    _advanceRoutine = StartRoutine(Advance());
}

// Endless repeats its pattern: with 5 waves, index 12 spawns row 2. An index outside the fetched
// rows spawns nothing.
void GameController::SpawnRow(int waveIndex) {
    if (_enemies.empty())
        return;
    int row = waveIndex;
    if (_match.mode == GameMode::Endless) {
        const int count = _spawnPattern ? std::max(1, _spawnPattern->WaveCount()) : 1;
        row = waveIndex % count;
    }
    if (row < 0 || row >= static_cast<int>(_enemies.size()))
        return;
    // A copy, so the row stays readable even if `_enemies` is replaced while pieces are added.
    const Model::Gameplay::WaveRow cells = _enemies[static_cast<std::size_t>(row)];
    for (int c = 0; c < Model::Gameplay::BOARD_COLUMNS; ++c)
        AddPiece(cells[static_cast<std::size_t>(c)], c);
}

// One full advance: clear the volley, test for a cleared match or spent challenge shots, spawn a
// row, move shooter and pieces, wait, and report wall damage. It then ends the match, goes
// straight into another advance, preloads waves or returns to Aiming. The end tests come before
// the spawn, so no new row appears in a decided match.
engine::Routine GameController::Advance() {
    // 1.
    RemoveAllBullets();
    if (Player* p = player.Get())
        p->StopShooting();
    // 2.
    const int waveCount = WaveCount();
    // 3.
    if (_match.wave >= waveCount && _activePieces->empty()) {
        // The wave number rises after each spawn, so reaching `waveCount` with an empty board
        // means every row has come and gone.
        co_await LastKill();
        if (_match.mode == GameMode::Challenge) {
            // The burst in here ends by setting Aiming itself, so this routine can return without
            // choosing a state.
            StartChallengeRound();
        } else {
            OnLastWaveCleared.Invoke();
            Victory();
        }
        co_return;
    }
    // 4.
    if (_match.wave > 0 && _activePieces->empty() &&
        (_lastWaveClear == 0 || _match.wave - _lastWaveClear > 3)) {
        // Keeps the message from repeating on close clears: after one at wave 2, the next can come
        // at wave 6 at the earliest.
        _lastWaveClear = _match.wave;
        if (_match.character)
            OnMessage.Invoke(_match.character->messageLinesCleared);
    }
    // 5.
    if (_match.mode == GameMode::Challenge && _match.challengeShots <= 0) {
        // Tested after the cleared board, so a last shot that removes the final piece earns a new
        // round instead of a game over.
        if (_progress) {
            _progress->maxChallengeStage = std::max(_progress->maxChallengeStage, _match.stage);
            _progress->lastChallengeStage = _match.stage;
        }
        GameOverChallenge();
        co_return;
    }
    // 6.
    if (_match.wave < waveCount) {
        SpawnRow(_match.wave);
        if (_match.wave + 1 == waveCount) {
            OnMusicChanged.Invoke(bossMusic);
            // The piece at the back of the list steps here in addition to its step in the loop
            // below, so it moves twice in this advance, except in Challenge, where that loop steps
            // nothing.
            if (!_activePieces->empty())
                if (Piece* last = _activePieces->back().Get())
                    StepPiece(*last);
            if (_match.character)
                OnMessage.Invoke(_match.character->messageBossArrived);
        }
        OnWaveStarted.Invoke();
    }
    // 7.
    float waitSeconds = kStepWait;
    bool moved = false;
    if (Player* p = player.Get()) {
        if (p->GetTransform().Position().x != _match.nextPlayerStartPositionX) {
            const float walk = p->MoveTo(_match.nextPlayerStartPositionX);
            if (wall)
                MatchFeedback::Of(GetScene()).PlaySfx(wall->moveSfx);
            // A walk of 0.8 seconds is waited out in full, while one of 0.2 still waits 0.5.
            waitSeconds = std::max(walk, kStepWait);
            moved = true;
        }
    }
    // 8.
    _wallDamageSum = 0;
    if (!_activePieces->empty()) {
        const Board* b = board.Get();
        const int lastRow = b ? b->rows - 1 : 8;
        bool onLastRow = false;
        // Loops over a copy, since a step may change the shared list and invalidate its iterators.
        // Handles whose piece has gone give null and are skipped.
        const ActivePieceList pieces = *_activePieces;
        for (const auto& h : pieces) {
            Piece* p = h.Get();
            if (!p)
                continue;
            if (_match.mode != GameMode::Challenge)
                StepPiece(*p);
            // Read after the step, so a piece that has just arrived counts. Challenge pieces do
            // not step here but are still reported.
            if (p->Row() == lastRow) {
                OnPieceReachedLastRow.Invoke();
                onLastRow = true;
            }
        }
        if (onLastRow && !_shownDamageMessage) {
            _shownDamageMessage = true;
            if (_match.character)
                OnMessage.Invoke(_match.character->messageDanger);
        }
    } else if (!moved) {
        // Empty board and no walk: there is nothing to wait for.
        waitSeconds = 0.0f;
    }
    // 9. Pieces stepping off the board reach the wall during this wait.
    if (waitSeconds > 0.0f)
        co_await engine::WaitForSeconds(waitSeconds);
    // Steps may outlast the wait. Holding back the report below lets late arrivals count, but for
    // at most another 0.5 seconds, so a stuck step cannot hang the match.
    if (StepsInFlight()) {
        const float deadline = Now() + kStepGrace;
        co_await engine::WaitUntil(
            [this, deadline] { return !StepsInFlight() || Now() >= deadline; });
    }
    OnWallDamaged.Invoke(_wallDamageSum);
    // 10.
    if (_match.turn == State::GameOver)
        co_return;
    // The state can change during the waits. Leaving here for GameOver and Victory keeps a
    // finished match from reaching the Aiming call below, which would enable the shooter again.
    if (_match.turn == State::Victory) {
        co_await engine::WaitForSeconds(kVictoryDelay);
        Victory();
        co_return;
    }
    // 11.
    if (_match.wave < waveCount) {
        // Up to here the wave number was the index of the row just spawned; from now on it is the
        // number of rows spawned.
        _match.wave += 1;
        if (_stageResults)
            _stageResults->AddToStat(STAT_WAVES_PLAYED, 1);
        // Waves 5, 10, 15 and so on raise the stage and fetch new enemies, while the wave number
        // keeps counting.
        if (_match.mode == GameMode::Endless && _match.wave % 5 == 0) {
            _match.stage += 1;
            if (_spawnPattern)
                _enemies = _spawnPattern->GetEnemies(_match.stage);
            _match.gridRows = static_cast<int>(_enemies.size());
            OnEndlessNewLevel.Invoke();
            OnStageChanged.Invoke();
        }
        OnWaveChanged.Invoke();
    }
    // 12. Nothing left to shoot at: the next row comes at once, or the final kill when the
    // waves are out (a blast or a dose during the wait took the last piece).
    if (_activePieces->empty()) {
        // The counter rises only in Endless, and any advance that leaves a piece on the board
        // clears it, so only an unbroken run reaches the limit.
        if (_match.mode == GameMode::Endless && ++_emptyWavesInARow >= kMaxEmptyEndlessWaves) {
            engine::Log::Error("GameController: " + std::to_string(kMaxEmptyEndlessWaves) +
                               " endless waves in a row spawned nothing; give the endless "
                               "spawn pattern a wave with enemies. Ending the match");
            _emptyWavesInARow = 0;
            Victory();
            co_return;
        }
        // Awaited inside this routine, because StartAdvance would refuse while it is still
        // running.
        co_await Advance();
        co_return;
    }
    _emptyWavesInARow = 0;
    // 13.
    if (_wavesToPreload > 0) {
        const int n = _wavesToPreload;
        // Cleared before the burst so that the next advance does not preload the same waves again.
        _wavesToPreload = 0;
        co_await AdvanceNWaves(n, true);
    } else {
        SetState(State::Aiming);
    }
}

// Each new row is followed by a step of every piece, so earlier rows end up further down: with `n`
// at 3 the first row steps three times, the second twice and the last once. Always ends in Aiming.
engine::Routine GameController::AdvanceNWaves(int n, bool wait) {
    for (int i = 0; i < n; ++i) {
        SpawnRow(_match.wave);
        const ActivePieceList pieces = *_activePieces;
        for (const auto& h : pieces)
            if (Piece* p = h.Get())
                StepPiece(*p);
        _match.wave += 1;
        // With `wait` false the routine never suspends, which StartChallengeRound relies on.
        if (wait)
            co_await engine::WaitForSeconds(kBurstWait);
    }
    if (_stageResults)
        _stageResults->AddToStat(STAT_WAVES_PLAYED, n);
    OnWaveChanged.Invoke();
    SetState(State::Aiming);
    // Raised after Aiming is set, so listeners find the player's turn already open.
    OnWavesPreloaded.Invoke();
}

// Used for the first round and after each cleared one. The shots must be filled before the burst,
// because the Aiming at its end already takes one.
void GameController::StartChallengeRound() {
    _match.stage += 1;
    _match.wave = 0;
    if (_spawnPattern)
        _enemies = _spawnPattern->GetEnemies(_match.stage);
    _match.gridRows = static_cast<int>(_enemies.size());
    _match.challengeShots = _config ? _config->ChallengesModeConfig.ShotCount.Value() : 0;
    OnStageChanged.Invoke();
    // Without waits the burst ends before this returns.
    StartRoutine(AdvanceNWaves(Model::Gameplay::ChallengesEnemySpawnPattern::ROWS, false));
}

}  // namespace Ombrel::Gameplay
