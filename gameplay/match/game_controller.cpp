// game_controller.cpp -- the match's turn flow, advance routine, rewards and endings.
#include "gameplay/match/game_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/localisation/localisation.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "framework/app/messages.h"
#include "framework/msm/imsm.h"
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
#include "presentation/audio/sfx_manager.h"
#include "presentation/hud/gameplay_view.h"
#include "services/core/cv_main.h"
#include "services/events/analytics.h"

namespace Ombrel::Gameplay {

using Model::SaveFile::GameMode;
namespace MainMachine = Ombrel::Controllers::MainMachine;

namespace {
constexpr float kStepWait = 0.5f;      // the shortest wait of an advance
constexpr float kBurstWait = 0.5f;     // between the rows of a burst with waits
constexpr float kVictoryDelay = 1.0f;  // a wall hit emptied the board after the last wave
constexpr float kSlowMoSpeed = 20.0f;  // how fast the final kill slows the game down
constexpr float kSlowMoHold = 0.5f;    // game seconds the final kill stays slowed
constexpr float kStepGrace = 0.5f;     // longest wait for the pieces' steps to end
constexpr float kMessageSecondsForBanner = 2.0f;  // the endless new-level banner

const std::string& ModeText(GameMode mode) {
    static const std::string names[] = {"Regular", "Endless", "Challenge", "Emergency"};
    const int i = static_cast<int>(mode);
    return names[i >= 0 && i < 4 ? i : 0];
}
}  // namespace

const char* ToString(GameController::State state) {
    switch (state) {
        case GameController::State::Aiming:
            return "Aiming";
        case GameController::State::Attacking:
            return "Attacking";
        case GameController::State::UsingPowerup:
            return "UsingPowerup";
        case GameController::State::Advancing:
            return "Advancing";
        case GameController::State::GameOver:
            return "GameOver";
        case GameController::State::Victory:
            return "Victory";
    }
    return "?";
}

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

void GameController::Awake() {
    ConnectView();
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

void GameController::OnDestroy() {
    _viewConnections.clear();
    _startedShootingSubscription.Reset();
    _firedGunSubscription.Reset();
    _wallSubscription.Reset();
    _pieceLinks.clear();
    _bulletHandler.Reset();
}

float GameController::Now() const {
    return GetTime().ScaledTime();
}

bool GameController::IsPlayerTurn() const {
    const Player* p = player.Get();
    return p && p->IsEnabled();
}

int GameController::WaveCount() const {
    if (_mode == GameMode::Endless)
        return ENDLESS_WAVE_COUNT;
    return static_cast<int>(_enemies.size());
}

const std::string& GameController::ModeName() const {
    return ModeText(_mode);
}

int GameController::KillReward(int goldReward) const {
    const float coinsMultiplier = gun ? gun->coinsMultiplier : 1.0f;
    const int extraCoins = gun ? gun->extraCoins : 0;
    const float booster = _progress ? _progress->boosterModifiers.GoldMultiplier : 1.0f;
    int reward = static_cast<int>(
        std::floor(coinsMultiplier * static_cast<float>(goldReward + extraCoins) * booster));
    if (_mode == GameMode::Emergency && _config)
        reward = static_cast<int>(std::floor(_config->EmergencyModeConfig.GoldMultiplier.Value() *
                                             static_cast<float>(reward)));
    return reward;
}

void GameController::Initialize(Util::ModularStateMachine::IMSM* msm,
                                std::shared_ptr<const Model::GameConfig> config,
                                Model::SaveFile::GameProgress& progress,
                                std::shared_ptr<Model::Gameplay::StageResults> results) {
    // 1. The machine and the shared list; what a previous match left goes.
    _msm = msm;
    if (_msm)
        _msm->SetData<ActivePieceList>(_activePieces);
    RemoveAllPieces();
    RemoveAllBullets();
    _advanceRoutine.Stop();

    // 2. Stage, gun, character, upgrades, wall.
    _config = std::move(config);
    _progress = &progress;
    _stageResults =
        results ? std::move(results) : std::make_shared<Model::Gameplay::StageResults>();
    MatchConfig::Of(GetScene()).config = _config.get();
    _mode = progress.currentGameMode;
    stage = progress.currentStage;
    const std::string gunId =
        progress.selectedGunId.value_or(std::string(Model::SaveFile::GameProgress::kDefaultGunId));
    const std::string characterId = progress.selectedCharacterId.value_or(
        std::string(Model::SaveFile::GameProgress::kDefaultCharacterId));
    gun = _config->GetGun(gunId);
    character = _config->GetCharacter(characterId);
    const Model::SaveFile::WeaponProgress& weapon = progress.GetWeaponProgress(gunId);
    power = weapon.powerLevel;
    shots = weapon.extraShots;
    if (!wall)
        wall = _config->Wall;
    wallHealth = wall ? wall->GetHitPoints(progress.wallLevel) : 10;
    wave = 0;

    // 3-4. The pattern and the stage by mode, then the grid.
    _spawnPattern = nullptr;
    switch (_mode) {
        case GameMode::Endless:
            _spawnPattern = _config->EndlessModeConfig.SpawnPattern.get();
            stage = _startingStage = progress.currentStage - 2;
            break;
        case GameMode::Challenge:
            _spawnPattern = _config->ChallengesModeConfig.SpawnPattern.get();
            stage = 0;
            break;
        case GameMode::Regular:
        case GameMode::Emergency:
            break;
    }
    if (!_spawnPattern) {
        if (_mode == GameMode::Endless || _mode == GameMode::Challenge)
            engine::Log::Error("GameController: no spawn pattern for mode " + ModeName() +
                               "; playing the regular pattern");
        _spawnPattern = &_config->InGameSettings.FindSpawnPattern(std::max(stage, 0));
    }
    _enemies = _spawnPattern->GetEnemies(stage);

    // 5. Clock and background.
    _startTime = Now();
    _deathTime = _startTime;
    if (auto* bg = boardBackground.Get(); bg && character)
        bg->sprite = MatchArt::Of(GetScene()).Sprite(character->gameBackground);

    // 6. The shooter.
    if (Player* p = player.Get()) {
        engine::Vector3 pos = p->GetTransform().Position();
        pos.x = 0.0f;
        p->GetTransform().SetPosition(pos);
        if (character)
            p->InitializeCharacter(*character);
        SetupGun();
    }

    // 7. Wave bar, music, HUD.
    hud = MatchHud{};
    hud.waveCount = static_cast<int>(_enemies.size());
    PlayMusic(ingameMusic);
    LayoutAll();

    // 8. Analytics.
    StartMatchAnalytics();

    // 9. Hit effects.
    if (!_hitEffectPool && ObjectTemplates::Of(GetScene()).Has(hitEnemyEffect)) {
        engine::SceneObject& original =
            ObjectTemplates::Of(GetScene()).Instantiate(hitEnemyEffect, &GetTransform());
        original.SetActive(false);
        if (auto* animator = original.GetComponentInChildren<SpriteAnimator>()) {
            _hitEffectTemplate = engine::Handle<SpriteAnimator>(animator);
            engine::Transform* parent = &GetTransform();
            _hitEffectPool = std::make_unique<EasyPool<SpriteAnimator>>(
                *animator,
                [parent](SpriteAnimator& a) {
                    a.GetObject().GetTransform().SetParent(parent, false);
                },
                [](SpriteAnimator& a) { a.GetObject().SetActive(true); },
                [](SpriteAnimator& a) { a.GetObject().SetActive(false); });
        }
    }

    // 10. One more try at this stage.
    progress.levelCurrentTry += 1;

    // 11. Bullets announce themselves.
    if (!_bulletHandler.IsActive()) {
        if (auto* messager = Util::Messager::Instance(GetScene())) {
            _bulletHandler = messager->AddMessageHandler<CreatedMsg<engine::Handle<Bullet>>>(
                [this](const CreatedMsg<engine::Handle<Bullet>>& m) {
                    HandleBulletCreated(m.Object);
                });
        }
    }

    // 12. Challenge: the first round; its first aim has already counted one shot.
    if (_mode == GameMode::Challenge) {
        hud.shotsCounterShown = true;
        stage = 0;
        StartChallengeRound();
        _challengeShots += 1;
        LayoutShots();
    }

    // 13.
    SetState(State::Advancing);
}

void GameController::SetupGun() {
    Player* p = player.Get();
    if (!p || !gun || !_config || !_progress)
        return;
    p->InitializeGun(gun, power, shots,
                     _config->DisplayConfig.BulletsDisplayConfig.ForPowerLevel(power),
                     _progress->boosterModifiers.LaserSight);
}

void GameController::SetState(State newState) {
    if (auto* marker = nextPosition.Get()) {
        if (auto* m = marker->GetComponent<NextPositionMarker>())
            m->Hide();
        else
            marker->SetActive(false);
    }
    _state = newState;
    switch (newState) {
        case State::Aiming:
            _challengeShots -= 1;
            if (_msm)
                _msm->SendMessage(MainMachine::PlayerStartAimingMsg{});
            _nextPlayerStartPositionX = 0.0f;
            LayoutShots();
            break;
        case State::Attacking:
            hud.destroyActiveBallsInteractable = true;
            HudChanged();
            break;
        case State::Advancing:
            hud.destroyActiveBallsInteractable = false;
            HudChanged();
            OnAllBulletsReturned.Invoke();
            StartAdvance();
            if (auto* messager = Util::Messager::Instance(GetScene()))
                messager->SendMessage(ShootingFinishedMsg{});
            break;
        default:
            hud.destroyActiveBallsInteractable = false;
            HudChanged();
            break;
    }
    // The advance may already have moved on (a state set inside it): the flag follows the
    // state the match is in now.
    const bool aiming = _state == State::Aiming;
    if (Player* p = player.Get())
        p->SetEnabled(aiming);
    if (_msm) {
        MainMachine::PlayerInteractionEnabledMsg msg;
        msg.Enabled = aiming;
        _msm->SendMessage(msg);
    }
}

void GameController::Update() {
    CheckBulletSpeed();
    if (_state == State::Aiming && _activePieces->empty() && !_advanceRoutine.IsRunning())
        StartAdvance();
}

void GameController::StartAdvance() {
    // One advance at a time: a second would spawn the next row twice.
    if (_advanceRoutine.IsRunning())
        return;
    _advanceRoutine = StartRoutine(Advance());
}

void GameController::HandleStartedShooting() {
    SetState(State::Attacking);
}

void GameController::HandleBulletCreated(engine::Handle<Bullet> bullet) {
    Bullet* b = bullet.Get();
    if (!b) {
        engine::Log::Error("null bullet");
        return;
    }
    if (_state == State::Attacking)
        _activeBullets.push_back(bullet);
    else
        engine::Destroy(&b->GetObject());
}

void GameController::HandleFiredGun() {
    _areBulletsSpedUp = 0;
    if (_stageResults && gun)
        _stageResults->AddToStat(STAT_FIRED_GUN + gun->name, 1);
    std::erase_if(_activeBullets, [](const engine::Handle<Bullet>& b) { return !b.Get(); });
    if (_activeBullets.empty())
        SetState(State::Advancing);
    _lastBulletInteractionTime = _lastHitTime = Now();
    OnFiredGun.Invoke();
}

void GameController::HandleBulletTouchedWall(Bullet& bullet) {
    if (!bullet.IsReturning())
        return;
    if (_nextPlayerStartPositionX == 0.0f) {
        float x = bullet.GetTransform().Position().x;
        if (const Board* b = board.Get()) {
            const float left = b->GetTilePosition(0, 0).x;
            const float right = b->GetTilePosition(0, b->columns - 1).x;
            x = std::clamp(x, left, right);
        }
        _nextPlayerStartPositionX = x;
        if (auto* marker = nextPosition.Get()) {
            if (auto* m = marker->GetComponent<NextPositionMarker>()) {
                m->Show(x);
            } else {
                engine::Vector3 pos = marker->GetTransform().Position();
                pos.x = x;
                marker->GetTransform().SetPosition(pos);
                marker->SetActive(true);
            }
        }
    }
    const Bullet* self = &bullet;
    std::erase_if(_activeBullets,
                  [self](const engine::Handle<Bullet>& b) { return !b.Get() || b.Get() == self; });
    engine::Destroy(&bullet.GetObject());
    const Player* p = player.Get();
    if (_activeBullets.empty() && !(p && p->IsShooting())) {
        if (!sentWaveInfo)
            WriteProgressionComplete();
        SetState(State::Advancing);
    }
}

void GameController::DestroyActiveBullets() {
    if (_state == State::Aiming || _state == State::Attacking)
        SetState(State::Advancing);
}

void GameController::CheckBulletSpeed() {
    const Player* p = player.Get();
    if (_state != State::Attacking || (p && p->IsShooting()))
        return;
    const float now = Now();
    // One step per frame: the forced end comes the frame after the second speed-up at the earliest.
    if (_areBulletsSpedUp == 0 && now - _lastBulletInteractionTime > TIME_TO_SPEED_BULLETS) {
        _areBulletsSpedUp = 1;
        for (auto& h : _activeBullets)
            if (Bullet* b = h.Get())
                b->speed *= 4.0f;
        Log("speedx4");
    } else if (_areBulletsSpedUp == 1 &&
               now - _lastBulletInteractionTime > TIME_TO_SPEED_BULLETS_AGAIN) {
        _areBulletsSpedUp = 2;
        for (auto& h : _activeBullets)
            if (Bullet* b = h.Get())
                b->speed *= 4.0f;
        Log("speedx16");
    } else if (_areBulletsSpedUp == 2 && now - _lastHitTime > TIME_TO_CANCEL_BULLETS) {
        Log("FORCE ADVANCE!");
        if (_state == State::Aiming || _state == State::Attacking)
            SetState(State::Advancing);
    }
}

void GameController::HandlePieceAttacked(Piece& piece, Bullet* bullet, engine::Vector3 point) {
    if (piece.Health() <= 0)
        return;
    _lastHitTime = Now();
    if (_hitEffectPool)
        StartRoutine(PlayHitEffect(point, bullet ? bullet->Rotation() : 0.0f));
    if (_stageResults && bullet)
        _stageResults->AddToStat(STAT_DAMAGE_DEALT, bullet->damage);
}

engine::Routine GameController::PlayHitEffect(engine::Vector3 point, float rotation) {
    SpriteAnimator* fx = _hitEffectPool->GetObject();
    if (!fx)
        co_return;
    engine::Handle<SpriteAnimator> handle(fx);
    fx->GetTransform().SetPosition(point);
    fx->GetTransform().SetEulerAngles({0.0f, 0.0f, rotation});
    fx->Play("Play");
    const float length = std::max(fx->CurrentStateLength(), 0.05f);
    co_await engine::WaitForSeconds(length);
    if (SpriteAnimator* a = handle.Get())
        _hitEffectPool->ReturnObject(*a);
}

void GameController::HandlePieceDamaged(Piece& piece) {
    if (piece.Health() > 0)
        return;
    // 1-3. The kill and its reward.
    _lastHitTime = Now();
    if (_stageResults)
        _stageResults->AddToStat(STAT_ENEMIES_DESTROYED, 1);
    const int reward = KillReward(piece.GoldReward());
    if (_stageResults) {
        _stageResults->earnedCoins += reward;
        _stageResults->enemiesDestroyed += 1;
    }
    piece.LayoutGoldReward(reward);
    // 4.
    if (_msm) {
        MainMachine::CoinsEarnedMsg msg;
        msg.CoinsEarned = static_cast<float>(piece.GoldReward());
        msg.CoinsEarnedInStage = _stageResults ? _stageResults->earnedCoins : reward;
        _msm->SendMessage(msg);
    }
    // 5-6. Effects.
    if (!destructionGfx.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(destructionGfx.size()));
        destructionGfx[static_cast<std::size_t>(i)].Instantiate(piece.GetTransform().Position(),
                                                                &GetTransform(), GetScene());
    }
    if (piece.IsExploding()) {
        hud.splatters += 1;
        hud.splatterColor = piece.TintColor();
        if (auto* view = ui.Get())
            view->ShowSplatterGoo(piece.TintColor());
        HudChanged();
    }
    // 7-8.
    RemovePiece(piece);
    if (_activePieces->empty() && (_state == State::Aiming || _state == State::Attacking))
        SetState(State::Advancing);
}

void GameController::HandlePieceReachedWall(Piece& piece) {
    const int strength = piece.DamageStrength();
    const bool isBoss = piece.isBoss;
    // A wall already down takes no more counted damage.
    if (_stageResults)
        _stageResults->AddToStat(STAT_DAMAGE_TAKEN, std::max(0, std::min(wallHealth, strength)));
    wallHealth -= strength;
    _wallDamageSum += strength;
    hud.wallHealthPunches += 1;
    LayoutWallHealth();
    if (wall)
        MatchFeedback::Of(GetScene()).PlayShake(wall->hitShake);
    RemovePiece(piece);
    if (wallHealth <= 0) {
        // A second piece arriving after the wall fell ends nothing more.
        if (_state != State::GameOver)
            GameOver(isBoss);
        return;
    }
    if (wall)
        MatchFeedback::Of(GetScene()).PlaySfx(wall->damageSfx);
    if (_activePieces->empty() && wave >= WaveCount())
        SetState(State::Victory);
}

Piece* GameController::AddPiece(const Model::Gameplay::EnemySpawn& cell, int column, int row) {
    if (cell.IsEmpty())
        return nullptr;
    Board* b = board.Get();
    if (!b)
        return nullptr;
    if (_stageResults)
        _stageResults->AddToStat(STAT_ENEMIES_SPAWNED, 1);
    engine::SceneObject& obj =
        ObjectTemplates::Of(GetScene()).Instantiate(pieceTemplate, &GetTransform());
    Piece* piece = obj.GetComponent<Piece>();
    if (!piece) {
        engine::Log::Error("GameController: the template '" + pieceTemplate + "' has no Piece");
        engine::Destroy(&obj);
        return nullptr;
    }
    piece->Initialize(cell, stage, row, column, *b);
    PieceLinks links;
    links.piece = engine::Handle<Piece>(piece);
    links.attacked =
        piece->OnPieceAttacked.Subscribe([this](Piece& p, Bullet* bullet, engine::Vector3 point) {
            HandlePieceAttacked(p, bullet, point);
        });
    links.damaged = piece->OnPieceDamaged.Subscribe([this](Piece& p) { HandlePieceDamaged(p); });
    links.reachedWall =
        piece->OnPieceReachedWall.Subscribe([this](Piece& p) { HandlePieceReachedWall(p); });
    links.advanced = piece->OnAdvance.Subscribe([this](Piece& p) {
        for (auto& l : _pieceLinks)
            if (l.piece.Get() == &p && l.stepsInFlight > 0)
                l.stepsInFlight -= 1;
    });
    _pieceLinks.push_back(std::move(links));
    piece->isBoss = cell.Type->width > 1;
    _activePieces->push_back(engine::Handle<Piece>(piece));
    return piece;
}

void GameController::StepPiece(Piece& piece) {
    for (auto& l : _pieceLinks)
        if (l.piece.Get() == &piece)
            l.stepsInFlight += 1;
    piece.Advance();
}

bool GameController::StepsInFlight() const {
    for (const auto& l : _pieceLinks)
        if (l.piece.Get() && l.stepsInFlight > 0)
            return true;
    return false;
}

void GameController::SpawnRow(int waveIndex) {
    if (_enemies.empty())
        return;
    int row = waveIndex;
    if (_mode == GameMode::Endless) {
        const int count = _spawnPattern ? std::max(1, _spawnPattern->WaveCount()) : 1;
        row = waveIndex % count;
    }
    if (row < 0 || row >= static_cast<int>(_enemies.size()))
        return;
    const Model::Gameplay::WaveRow cells = _enemies[static_cast<std::size_t>(row)];
    for (int c = 0; c < Model::Gameplay::BOARD_COLUMNS; ++c)
        AddPiece(cells[static_cast<std::size_t>(c)], c);
}

void GameController::RemovePiece(Piece& piece) {
    const Piece* self = &piece;
    std::erase_if(*_activePieces,
                  [self](const engine::Handle<Piece>& h) { return !h.Get() || h.Get() == self; });
    std::erase_if(_pieceLinks,
                  [self](const PieceLinks& l) { return !l.piece.Get() || l.piece.Get() == self; });
    engine::Destroy(&piece.GetObject(), piece.Die());
}

void GameController::RemoveAllPieces() {
    _pieceLinks.clear();
    for (auto& h : *_activePieces)
        if (Piece* p = h.Get())
            engine::DestroyImmediate(&p->GetObject());
    _activePieces->clear();
}

void GameController::RemoveAllBullets() {
    for (auto& h : _activeBullets)
        if (Bullet* b = h.Get())
            engine::Destroy(&b->GetObject());
    _activeBullets.clear();
}

bool GameController::IsLastWave() const {
    if (wave < WaveCount())
        return false;
    const Board* b = board.Get();
    const int lastRow = b ? b->rows - 1 : 8;
    for (const auto& h : *_activePieces)
        if (const Piece* p = h.Get(); p && p->Row() < lastRow)
            return false;
    return true;
}

engine::Routine GameController::Advance() {
    // 1.
    RemoveAllBullets();
    if (Player* p = player.Get())
        p->StopShooting();
    // 2.
    const int waveCount = WaveCount();
    // 3.
    if (wave >= waveCount && _activePieces->empty()) {
        co_await LastKill();
        if (_mode == GameMode::Challenge) {
            StartChallengeRound();
        } else {
            Log("#####VICTORY####");
            Victory();
        }
        co_return;
    }
    // 4.
    if (wave > 0 && _activePieces->empty() && (_lastWaveClear == 0 || wave - _lastWaveClear > 3)) {
        _lastWaveClear = wave;
        if (character)
            ShowIngameMessage(character->messageLinesCleared);
    }
    // 5.
    if (_mode == GameMode::Challenge && _challengeShots <= 0) {
        if (_progress) {
            _progress->maxChallengeStage = std::max(_progress->maxChallengeStage, stage);
            _progress->lastChallengeStage = stage;
        }
        GameOverChallenge();
        co_return;
    }
    // 6.
    if (wave < waveCount) {
        SpawnRow(wave);
        if (wave + 1 == waveCount) {
            PlayMusic(bossMusic);
            if (!_activePieces->empty())
                if (Piece* last = _activePieces->back().Get())
                    StepPiece(*last);
            if (character)
                ShowIngameMessage(character->messageBossArrived);
        }
        if (!sentWaveInfo)
            WriteProgressionComplete();
        Log("GAMEANALYTICS: Progression start. level: " + std::to_string(stage) +
            " wave: " + std::to_string(wave));
        sentWaveInfo = false;
    }
    // 7.
    float waitSeconds = kStepWait;
    bool moved = false;
    if (Player* p = player.Get()) {
        if (p->GetTransform().Position().x != _nextPlayerStartPositionX) {
            const float walk = p->MoveTo(_nextPlayerStartPositionX);
            if (wall)
                MatchFeedback::Of(GetScene()).PlaySfx(wall->moveSfx);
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
        const ActivePieceList pieces = *_activePieces;
        for (const auto& h : pieces) {
            Piece* p = h.Get();
            if (!p)
                continue;
            if (_mode != GameMode::Challenge)
                StepPiece(*p);
            if (p->Row() == lastRow) {
                OnPieceReachedLastRow.Invoke();
                onLastRow = true;
            }
        }
        if (onLastRow && !_shownDamageMessage) {
            _shownDamageMessage = true;
            if (character)
                ShowIngameMessage(character->messageDanger);
        }
    } else if (!moved) {
        waitSeconds = 0.0f;
    }
    // 9. Pieces stepping off the board reach the wall during this wait.
    if (waitSeconds > 0.0f)
        co_await engine::WaitForSeconds(waitSeconds);
    if (StepsInFlight()) {
        const float deadline = Now() + kStepGrace;
        co_await engine::WaitUntil(
            [this, deadline] { return !StepsInFlight() || Now() >= deadline; });
    }
    PlayWallDamageAnimation(_wallDamageSum);
    // 10.
    if (_state == State::GameOver)
        co_return;
    if (_state == State::Victory) {
        co_await engine::WaitForSeconds(kVictoryDelay);
        Victory();
        co_return;
    }
    // 11.
    if (wave < waveCount) {
        wave += 1;
        if (_stageResults)
            _stageResults->AddToStat(STAT_WAVES_PLAYED, 1);
        if (_mode == GameMode::Endless && wave % 5 == 0) {
            stage += 1;
            if (_spawnPattern)
                _enemies = _spawnPattern->GetEnemies(stage);
            hud.endlessNewLevelShown = true;
            hud.endlessNewLevels += 1;
            if (auto* view = ui.Get())
                if (auto* banner = view->endlessNewLevel.Get()) {
                    banner->SetActive(true);
                    _messageRoutine.Stop();
                    _messageRoutine = StartRoutine(HideMessageLater(kMessageSecondsForBanner));
                }
            LayoutStage();
        }
        LayoutWave();
    }
    // 12. Nothing left to shoot at: the next row comes at once.
    if (wave < waveCount && _activePieces->empty()) {
        co_await Advance();
        co_return;
    }
    // 13.
    if (_wavesToPreload > 0) {
        const int n = _wavesToPreload;
        _wavesToPreload = 0;
        co_await AdvanceNWaves(n, true);
    } else {
        SetState(State::Aiming);
    }
}

engine::Routine GameController::AdvanceNWaves(int n, bool wait) {
    for (int i = 0; i < n; ++i) {
        SpawnRow(wave);
        const ActivePieceList pieces = *_activePieces;
        for (const auto& h : pieces)
            if (Piece* p = h.Get())
                StepPiece(*p);
        wave += 1;
        if (wait)
            co_await engine::WaitForSeconds(kBurstWait);
    }
    if (_stageResults)
        _stageResults->AddToStat(STAT_WAVES_PLAYED, n);
    LayoutWave();
    SetState(State::Aiming);
    if (_msm)
        _msm->SendMessage(MainMachine::WavesPreloadedMsg{});
}

void GameController::StartChallengeRound() {
    stage += 1;
    wave = 0;
    if (_spawnPattern)
        _enemies = _spawnPattern->GetEnemies(stage);
    _challengeShots = _config ? _config->ChallengesModeConfig.ShotCount.Value() : 0;
    LayoutStage();
    // Without waits the burst ends before this returns.
    StartRoutine(AdvanceNWaves(Model::Gameplay::ChallengesEnemySpawnPattern::ROWS, false));
}

engine::Routine GameController::LastKill() {
    if (_stageResults && _progress) {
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
        time.SetTimeScale(1.0f + (slowMo - 1.0f) * std::clamp(t, 0.0f, 1.0f));
        if (t >= 1.0f)
            break;
        t += time.DeltaTime() * kSlowMoSpeed;
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(kSlowMoHold);
    GetScene().GetTime().SetTimeScale(1.0f);
}

void GameController::Victory() {
    if (!sentWaveInfo)
        WriteProgressionComplete();
    if (_stageResults)
        _stageResults->AddToStat(STAT_GAMES_WON, 1);
    PlayMusic(ingameMusic);
    EndMatchAnalytics(true);
    OnGameVictory.Invoke();
    wave = 0;
    if (_mode == GameMode::Regular) {
        stage += 1;
        if (_progress)
            _progress->levelCurrentTry = 0;
    }
    LayoutStage();
    LayoutWave();
}

void GameController::GameOver(bool isBoss) {
    SetState(State::GameOver);
    Log("GAMEANALYTICS: Progression fail. level: " + std::to_string(stage) +
        " wave: " + std::to_string(wave));
    sentWaveInfo = true;
    if (wall)
        MatchFeedback::Of(GetScene()).PlaySfx(wall->deathSfx);
    if (_stageResults)
        _stageResults->AddToStat(STAT_GAMES_LOST, 1);
    PlayMusic(ingameMusic);
    EndMatchAnalytics(false);
    _deathTime = Now();
    OnGameOver.Invoke(isBoss || IsLastWave());
}

void GameController::GameOverChallenge() {
    sentWaveInfo = true;
    if (wall)
        MatchFeedback::Of(GetScene()).PlaySfx(wall->deathSfx);
    if (_stageResults)
        _stageResults->AddToStat(STAT_GAMES_LOST, 1);
    PlayMusic(ingameMusic);
    EndMatchAnalytics(false);
    _deathTime = Now();
    OnGameOver.Invoke(true);
}

void GameController::Revive() {
    StartMatchAnalytics();
    const Board* b = board.Get();
    const int lastRow = b ? b->rows - 1 : 8;
    const ActivePieceList pieces = *_activePieces;
    for (const auto& h : pieces)
        if (Piece* p = h.Get(); p && p->Row() == lastRow)
            RemovePiece(*p);
    wallHealth = _config ? _config->InGameSettings.WallHealthAfterRevive.Value() : wallHealth;
    revives += 1;
    LayoutWallHealth();
    SetState(State::Aiming);
}

engine::Routine GameController::UsePowerup(PowerupExecute execute) {
    return PowerupRoutine(std::move(execute));
}

engine::Routine GameController::UsePowerup(
    const Model::Gameplay::PowerupsActions::PowerupAction& action) {
    PowerupExecute execute;
    if (powerupExecutor) {
        const auto* a = &action;
        auto runner = powerupExecutor;
        execute = [a, runner](GameController& c) { return runner(*a, c); };
    }
    return PowerupRoutine(std::move(execute));
}

engine::Routine GameController::PowerupRoutine(PowerupExecute execute) {
    SetState(State::UsingPowerup);
    if (execute) {
        engine::Routine action = execute(*this);
        co_await std::move(action);
    }
    co_await engine::NextFrame();
    if (!_activePieces->empty())
        SetState(State::Aiming);
    else if (wave < WaveCount())
        SetState(State::Advancing);
    else
        Victory();
}

void GameController::WriteProgressionComplete() {
    Log("GAMEANALYTICS: Progression Complete. level: " + std::to_string(stage) +
        " wave: " + std::to_string(wave - 1));
    sentWaveInfo = true;
}

void GameController::Log(const std::string& line) {
    if (auto* services = Corvane::Runtime::CvMain::Inst())
        services->Log().Debug("{0}", line);
    if (logLine)
        logLine(line);
}

void GameController::PlayMusic(const std::string& clip) {
    hud.music = clip;
    if (playMusic) {
        playMusic(clip);
        return;
    }
    // Without a sink, the scene's audio manager when there is one (never made here: tests and
    // tools run silent).
    const auto managers = GetScene().FindObjectsOfType<Util::SfxManager>();
    if (!managers.empty())
        managers.front()->PlayMusic(managers.front()->Clip(clip));
}

void GameController::StartMatchAnalytics() {
    Util::Analytics::StartMatch(stage, gun ? gun->name : std::string(), power, ModeName());
}

void GameController::EndMatchAnalytics(bool won) {
    Util::Analytics::EndMatch(won, stage, wave, gun ? gun->name : std::string(), power,
                              Now() - _startTime, _progress ? _progress->levelCurrentTry : 0,
                              ModeName());
}

// --- debug strip ---

void GameController::DebugWaveUp() {
    wave += 1;
    LayoutWave();
}

void GameController::DebugStageUp() {
    stage += 1;
    LayoutStage();
}

void GameController::DebugPowerUp() {
    power += 1;
    if (Player* p = player.Get())
        p->DEBUG_SetStats(power, shots);
    LayoutDebug();
    SetupGun();
    LayoutAttackPower();
}

void GameController::DebugShotsUp() {
    shots += 1;
    if (Player* p = player.Get())
        p->DEBUG_SetStats(power, shots);
    LayoutDebug();
    LayoutAttackPower();
}

void GameController::DebugNextStage() {
    StartRoutine(LastKill());
    Victory();
}

}  // namespace Ombrel::Gameplay
