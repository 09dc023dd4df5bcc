// backup_laser.cpp -- the laser's hit.
#include "gameplay/powerups/backup_laser.h"

#include "gameplay/powerups/launched_damage.h"
#include "gameplay/powerups/piece_of.h"
#include "gameplay/powerups/powerup_damage.h"

namespace Ombrel::Gameplay {

// Finds the piece that owns the collider entering the beam and, if it is alive, deals it the LASER
// share of its maximum health.
void BackupLaser::OnTriggerEnter(const engine::physics::Collision& c) {
    if (Piece* piece = PieceOf(c); piece && piece->IsAlive())
        DealPowerupDamage(*piece, DamageFor(*piece, LaunchedDamages::LASER));
}

}  // namespace Ombrel::Gameplay
