// game_controller_bullets.cpp -- one volley: the shot, the bullets announcing themselves and
// coming back, where the shooter stands next, and hurrying a turn that drags on.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gameplay/board/board.h"
#include "gameplay/board/next_position_marker.h"
#include "gameplay/match/game_controller.h"
#include "gameplay/shooting/bullet.h"
#include "gameplay/shooting/player.h"

namespace Ombrel::Gameplay {

// Carries a volley through the attacking turn: the start of shooting opens it, new bullets join
// _activeBullets, and returning ones leave the list and are destroyed. The turn moves to Advancing
// once the list is empty and the player has stopped shooting, or sooner when the speed-up timers
// run out. Several paths can end the same turn, so the code tests _match.turn before each move to
// Advancing.
void GameController::HandleStartedShooting() {
    SetState(State::Attacking);
}

void GameController::HandleBulletCreated(engine::Handle<Bullet> bullet) {
    Bullet* b = bullet.Get();
    if (!b) {
        engine::Log::Error("null bullet");
        return;
    }
    // A bullet announced outside the attacking turn belongs to no volley, so it is destroyed
    // instead of being tracked.
    if (_match.turn == State::Attacking)
        _activeBullets.push_back(bullet);
    else
        engine::Destroy(&b->GetObject());
}

void GameController::HandleFiredGun() {
    _match.speedUps = 0;
    if (_stageResults && _match.gun)
        _stageResults->AddToStat(STAT_FIRED_GUN + _match.gun->name, 1);
    // Handles whose bullet is already gone are dropped first, or the list would not test as empty
    // below.
    std::erase_if(_activeBullets, [](const engine::Handle<Bullet>& b) { return !b.Get(); });
    // If every bullet is gone by the time this event arrives, no later return is left to end the
    // turn, so it ends here.
    if (_activeBullets.empty() && _match.turn == State::Attacking)
        SetState(State::Advancing);
    _lastBulletInteractionTime = _lastHitTime = Now();
    OnFiredGun.Invoke();
}

void GameController::HandleBulletTouchedWall(Bullet& bullet) {
    if (!bullet.IsReturning())
        return;
    // Zero means no landing spot is chosen yet, so the first bullet back sets it and later ones
    // leave it alone.
    if (_match.nextPlayerStartPositionX == 0.0f) {
        float x = bullet.GetTransform().Position().x;
        if (const Board* b = board.Get()) {
            const float left = b->GetTilePosition(0, 0).x;
            const float right = b->GetTilePosition(0, b->columns - 1).x;
            // Keeps the shooter over the columns: with tile centres from -3 to 3, a bullet landing
            // at 3.4 gives 3.
            x = std::clamp(x, left, right);
        }
        _match.nextPlayerStartPositionX = x;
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
    // Only the volley's own turn ends here: a kill in the same physics step may have ended it.
    const Player* p = player.Get();
    // An empty list alone is not enough, since early bullets may be back while the player is still
    // shooting.
    if (_match.turn == State::Attacking && _activeBullets.empty() && !(p && p->IsShooting())) {
        OnVolleyBack.Invoke();
        SetState(State::Advancing);
    }
}

void GameController::DestroyActiveBullets() {
    if (_match.turn == State::Aiming || _match.turn == State::Attacking)
        SetState(State::Advancing);
}

// Both speed-ups count from _lastBulletInteractionTime: if that is 10, bullets go four times
// faster after 12.5 and sixteen times after 17. The forced end counts from _lastHitTime instead,
// so recent hits put it off.
void GameController::CheckBulletSpeed() {
    const Player* p = player.Get();
    if (_match.turn != State::Attacking || (p && p->IsShooting()))
        return;
    const float now = Now();
    // One step per frame: the forced end comes the frame after the second speed-up at the earliest.
    if (_match.speedUps == 0 && now - _lastBulletInteractionTime > TIME_TO_SPEED_BULLETS) {
        _match.speedUps = 1;
        for (auto& h : _activeBullets)
            if (Bullet* b = h.Get())
                b->speed *= 4.0f;
        OnBulletsSpedUp.Invoke(1);
    } else if (_match.speedUps == 1 &&
               now - _lastBulletInteractionTime > TIME_TO_SPEED_BULLETS_AGAIN) {
        _match.speedUps = 2;
        for (auto& h : _activeBullets)
            if (Bullet* b = h.Get())
                b->speed *= 4.0f;
        OnBulletsSpedUp.Invoke(2);
    } else if (_match.speedUps == 2 && now - _lastHitTime > TIME_TO_CANCEL_BULLETS) {
        OnTurnForced.Invoke();
        // Listeners of OnTurnForced run first and may have changed the turn, so it is tested
        // again.
        if (_match.turn == State::Aiming || _match.turn == State::Attacking)
            SetState(State::Advancing);
    }
}

}  // namespace Ombrel::Gameplay
