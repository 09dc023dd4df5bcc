// backup_rocket.cpp -- the rocket's flight and its one hit.
#include "gameplay/powerups/backup_rocket.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "gameplay/match/game_controller.h"
#include "gameplay/powerups/launched_damage.h"
#include "gameplay/powerups/piece_of.h"
#include "gameplay/powerups/powerup_damage.h"

namespace Ombrel::Gameplay {

void BackupRocket::Start() {
    if (auto* body = GetObject().GetComponent<engine::physics::RigidBody>())
        body->SetVelocity({0.0f, Speed});
    if (auto* gc = GetObject().GetComponentInParent<GameController>())
        _advance = gc->OnStateChanged.Subscribe([this](TurnState s) {
            if (s == TurnState::Advancing)
                Explode();
        });
}

void BackupRocket::Update() {
    if (!_gone && GetTransform().LocalPosition().y > MAX_LOCAL_HEIGHT)
        Explode();
}

void BackupRocket::OnTriggerEnter(const engine::physics::Collision& c) {
    if (_gone)
        return;
    Piece* piece = PieceOf(c);
    if (!piece || !piece->IsAlive())  // flies through a dying piece to the next
        return;
    DealPowerupDamage(*piece, DamageFor(*piece, LaunchedDamages::ROCKET));
    Explode();
}

void BackupRocket::Explode() {
    if (_gone)
        return;
    _gone = true;
    _advance = {};
    OnDestroyed.Invoke();
    engine::Destroy(&GetObject());
}

void BackupRocket::OnDestroy() {
    // Removed some other way (the match taken down): the launcher still hears of it.
    if (!_gone) {
        _gone = true;
        OnDestroyed.Invoke();
    }
}

}  // namespace Ombrel::Gameplay
