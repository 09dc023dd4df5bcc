// half_board_targets.h -- the cells the bomber and the mine field strike: every piece at its
// own cell (a wide boss counts once), then random empty cells up to half of the board, all in
// random order.
#pragma once

#include <vector>

#include "engine/scene/handle.h"
#include "gameplay/match/active_pieces.h"

namespace Ombrel::Gameplay {

class Board;
class Piece;

struct PositionAndEnemy {
    int X = 0;                    // column
    int Y = 0;                    // row
    engine::Handle<Piece> Enemy;  // empty for an empty cell
};

std::vector<PositionAndEnemy> HalfBoardTargets(const Board& board, const ActivePieceList& pieces);

}  // namespace Ombrel::Gameplay
