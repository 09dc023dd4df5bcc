// backup_box_behaviour.cpp -- opening the box.
//
// The released powerup runs beside the turn instead of taking it over: a box dies to a bullet,
// a blast, poison or another powerup, never on the player's turn, and a powerup that claimed
// the turn then would hand the player the aim with bullets in flight or skip the advance.
#include "gameplay/powerups/backup_box_behaviour.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "gameplay/board/piece.h"
#include "gameplay/match/game_controller.h"

namespace Ombrel::Gameplay {

void BackupBoxBehaviour::Awake() {
    Piece* piece = GetObject().GetComponentInParent<Piece>();
    _piece = engine::Handle<Piece>(piece);
    if (piece)
        _damaged = piece->OnPieceDamaged.Subscribe([this](Piece& p) { HandleDamaged(p); });
}

void BackupBoxBehaviour::HandleDamaged(Piece& piece) {
    if (piece.Health() > 0)
        return;
    _damaged = {};  // a dying box is sometimes hit again: it opens once
    GameController* gc = piece.GetObject().GetComponentInParent<GameController>();
    const auto& character = gc ? gc->Match().character : nullptr;
    if (!gc || !character)
        return;
    const auto& action =
        engine::Random::Value() < 0.5f ? character->powerup1.action : character->powerup2.action;
    if (!action) {
        engine::Log::Warning("BackupBoxBehaviour: no powerup action assigned to " +
                             character->name);
        return;
    }
    if (gc->powerupExecutor)
        gc->StartRoutine(gc->powerupExecutor(*action, *gc));
}

}  // namespace Ombrel::Gameplay
