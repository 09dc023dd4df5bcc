// powerup_damage.cpp -- counted powerup damage.
#include "gameplay/powerups/powerup_damage.h"

#include "gameplay/board/piece.h"
#include "gameplay/common/powerup_stats.h"

namespace Ombrel::Gameplay {

// Count gets the health from before the hit, so it has to come ahead of Damage.
void DealPowerupDamage(Piece& piece, int amount) {
    PowerupStats::Of(piece.GetScene()).Count(piece.Health(), amount);
    piece.Damage(amount);
}

}  // namespace Ombrel::Gameplay
