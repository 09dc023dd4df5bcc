// game_controller_pieces.cpp -- the match's pieces: adding and removing them, their steps,
// hits, kills and rewards, and what a piece reaching the wall does.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "framework/util/easy_pool.h"
#include "gameplay/board/board.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/match_feedback.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/common/sprite_animator.h"
#include "gameplay/match/game_controller.h"
#include "gameplay/shooting/bullet.h"

namespace Ombrel::Gameplay {

// Does nothing when the pool exists or no template is registered under the effect's name. In the
// second case the pool stays null and HandlePieceAttacked plays no effect.
void GameController::CreateHitEffectPool() {
    if (_hitEffectPool || !ObjectTemplates::Of(GetScene()).Has(hitEnemyEffect))
        return;
    engine::SceneObject& original =
        ObjectTemplates::Of(GetScene()).Instantiate(hitEnemyEffect, &GetTransform());
    // This first instance is what the pool is built on, not an effect to be seen, so it is
    // switched off.
    original.SetActive(false);
    if (auto* animator = original.GetComponentInChildren<SpriteAnimator>()) {
        _hitEffectTemplate = engine::Handle<SpriteAnimator>(animator);
        // The callbacks keep this raw pointer, so the pool must not be used after the controller's
        // transform is gone.
        engine::Transform* parent = &GetTransform();
        _hitEffectPool = std::make_unique<EasyPool<SpriteAnimator>>(
            *animator,
            [parent](SpriteAnimator& a) { a.GetObject().GetTransform().SetParent(parent, false); },
            [](SpriteAnimator& a) { a.GetObject().SetActive(true); },
            [](SpriteAnimator& a) { a.GetObject().SetActive(false); });
    }
}

// A hit on a piece with no health left is ignored entirely: no hit time, effect or statistic. The
// bullet may be null; the effect is then unrotated and no damage is added to the statistics.
void GameController::HandlePieceAttacked(Piece& piece, Bullet* bullet, engine::Vector3 point) {
    if (piece.Health() <= 0)
        return;
    _lastHitTime = Now();
    if (_hitEffectPool)
        StartRoutine(PlayHitEffect(point, bullet ? bullet->Rotation() : 0.0f));
    if (_stageResults && bullet)
        _stageResults->AddToStat(STAT_DAMAGE_DEALT, bullet->damage);
}

// The point and rotation are taken by value because the routine goes on after its caller has
// returned.
engine::Routine GameController::PlayHitEffect(engine::Vector3 point, float rotation) {
    SpriteAnimator* fx = _hitEffectPool->GetObject();
    if (!fx)
        co_return;
    // The effect can be destroyed during the wait, so it is reached through a handle afterwards
    // and returned only if it still exists.
    engine::Handle<SpriteAnimator> handle(fx);
    fx->GetTransform().SetPosition(point);
    fx->GetTransform().SetEulerAngles({0.0f, 0.0f, rotation});
    fx->Play("Play");
    // Read after Play, as it is the length of the state now playing. The floor of 0.05 s keeps an
    // effect that reports no length from going straight back to the pool.
    const float length = std::max(fx->CurrentStateLength(), 0.05f);
    co_await engine::WaitForSeconds(length);
    if (SpriteAnimator* a = handle.Get())
        _hitEffectPool->ReturnObject(*a);
}

// Acts on the damage that kills and returns while any health is left. The reward, the event and
// the effects come before RemovePiece, because they still read the piece's gold, position and
// colour.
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
    OnCoinsEarned.Invoke(piece.GoldReward(), _stageResults ? _stageResults->earnedCoins : reward);
    // 5-6. Effects.
    if (!destructionGfx.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(destructionGfx.size()));
        destructionGfx[static_cast<std::size_t>(i)].Instantiate(piece.GetTransform().Position(),
                                                                &GetTransform(), GetScene());
    }
    // MatchHudPresenter answers this event with ShowSplatter.
    if (piece.IsExploding())
        OnSplatter.Invoke(piece.TintColor());
    // 7-8.
    RemovePiece(piece);
    // Checked after the removal, as the list would otherwise still hold this piece. Killing the
    // last one ends the turn early while aiming or attacking; other states are left to run their
    // course.
    if (_activePieces->empty() && (_match.turn == State::Aiming || _match.turn == State::Attacking))
        SetState(State::Advancing);
}

void GameController::HandlePieceReachedWall(Piece& piece) {
    // Strength and boss flag are copied because the piece is removed before the last of them is
    // used.
    const int strength = piece.DamageStrength();
    const bool isBoss = piece.isBoss;
    // A wall already down takes no more counted damage.
    if (_stageResults)
        _stageResults->AddToStat(STAT_DAMAGE_TAKEN,
                                 std::max(0, std::min(_match.wallHealth, strength)));
    // May go below zero: health 3 and strength 5 give -2, while the statistic above counts 3 and
    // the HUD shows 0.
    _match.wallHealth -= strength;
    _wallDamageSum += strength;
    // Sent after the subtraction, since the presenter reads the health back from the match state.
    // True marks it as a hit, which makes the presenter count a punch.
    OnWallHealthChanged.Invoke(true);
    if (wall)
        MatchFeedback::Of(GetScene()).PlayShake(wall->hitShake);
    RemovePiece(piece);
    if (_match.wallHealth <= 0) {
        // A second piece arriving after the wall fell ends nothing more.
        if (_match.turn != State::GameOver)
            GameOver(isBoss);
        // A fallen wall skips the damage sound and, above all, the victory check, so losing to the
        // last piece is not also a win.
        return;
    }
    if (wall)
        MatchFeedback::Of(GetScene()).PlaySfx(wall->damageSfx);
    // Victory needs both an empty board and no waves left; clearing the board between waves is not
    // enough.
    if (_activePieces->empty() && _match.wave >= WaveCount())
        SetState(State::Victory);
}

// Returns null for an empty cell, a missing board or a template without a Piece, so callers must
// expect it.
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
    // Takes the row before the column, the reverse of this method's own parameters. The handlers
    // are subscribed afterwards, so events raised during the setup do not reach them.
    piece->Initialize(cell, _match.stage, row, column, *b);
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
        // Pairs with StepPiece, which raises the count. The test against zero keeps an advance
        // that StepPiece did not start from pushing it negative.
        for (auto& l : _pieceLinks)
            if (l.piece.Get() == &p && l.stepsInFlight > 0)
                l.stepsInFlight -= 1;
    });
    _pieceLinks.push_back(std::move(links));
    // A piece wider than one column is a boss; HandlePieceReachedWall passes this on to GameOver.
    piece->isBoss = cell.Type->width > 1;
    _activePieces->push_back(engine::Handle<Piece>(piece));
    return piece;
}

void GameController::StepPiece(Piece& piece) {
    // Counted before Advance: if the piece reported its step done within that call, the handler
    // would find 0, take nothing off, and StepsInFlight would stay true.
    for (auto& l : _pieceLinks)
        if (l.piece.Get() == &piece)
            l.stepsInFlight += 1;
    piece.Advance();
}

// Links whose piece is gone are skipped, so a piece destroyed in mid-step does not hold up whoever
// waits for the steps.
bool GameController::StepsInFlight() const {
    for (const auto& l : _pieceLinks)
        if (l.piece.Get() && l.stepsInFlight > 0)
            return true;
    return false;
}

void GameController::RemovePiece(Piece& piece) {
    const Piece* self = &piece;
    // Sweeps out handles to pieces that are already gone as well, which keeps the callers' empty()
    // tests meaningful.
    std::erase_if(*_activePieces,
                  [self](const engine::Handle<Piece>& h) { return !h.Get() || h.Get() == self; });
    std::erase_if(_pieceLinks,
                  [self](const PieceLinks& l) { return !l.piece.Get() || l.piece.Get() == self; });
    // Die runs once both lists have forgotten the piece, so it no longer counts as active even if
    // its object lingers.
    engine::Destroy(&piece.GetObject(), piece.Die());
}

// Clears the links first, so that tearing the pieces down is not handled as kills or wall hits. No
// reward is paid and Die is not called.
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

// True once no waves are left and every living piece stands on the last row or beyond; with no
// pieces at all it is true as well.
bool GameController::IsLastWave() const {
    if (_match.wave < WaveCount())
        return false;
    const Board* b = board.Get();
    // Rows count from 0, so a board of 9 rows ends at row 8, and a piece on row 7 makes the answer
    // false. Without a board 8 is assumed.
    const int lastRow = b ? b->rows - 1 : 8;
    for (const auto& h : *_activePieces)
        if (const Piece* p = h.Get(); p && p->Row() < lastRow)
            return false;
    return true;
}

}  // namespace Ombrel::Gameplay
