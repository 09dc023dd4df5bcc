// powerup_damage.h -- damage from powerups and what they leave on the board, counted for the
// balancing report.
#pragma once

namespace Ombrel::Gameplay {

class Piece;

void DealPowerupDamage(Piece& piece, int amount);

}  // namespace Ombrel::Gameplay
