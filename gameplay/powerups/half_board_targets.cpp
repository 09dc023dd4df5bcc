// half_board_targets.cpp -- pieces first, empty cells to fill half of the board.
#include "gameplay/powerups/half_board_targets.h"

#include <algorithm>
#include <cmath>

#include "framework/util/list_extensions.h"
#include "gameplay/board/board.h"
#include "gameplay/board/piece.h"

namespace Ombrel::Gameplay {

// Builds a shuffled strike list with one entry for each piece that still exists, topped up with
// random free cells until it covers half the board.
std::vector<PositionAndEnemy> HalfBoardTargets(const Board& board, const ActivePieceList& pieces) {
    const int columns = std::max(board.columns, 0);
    const int rows = std::max(board.rows, 0);
    std::vector<char> occupied(static_cast<std::size_t>(columns * rows), 0);
    std::vector<PositionAndEnemy> targets;
    for (const auto& h : pieces) {
        Piece* p = h.Get();
        if (!p)
            continue;
        // A piece outside the grid marks no cell, which keeps the index in range, yet it is still
        // listed as a target.
        if (p->Column() >= 0 && p->Column() < columns && p->Row() >= 0 && p->Row() < rows)
            occupied[static_cast<std::size_t>(p->Row() * columns + p->Column())] = 1;
        targets.push_back({p->Column(), p->Row(), h});
    }
    std::vector<PositionAndEnemy> empty;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            if (!occupied[static_cast<std::size_t>(y * columns + x)])
                empty.push_back({x, y, {}});
    Util::IListExtensions::Shuffle(empty);
    const int half = static_cast<int>(std::ceil(static_cast<float>(rows * columns) * 0.5f));
    // On a 7 by 9 board half is 31.5, so 32: 10 pieces leave room for 22 empty cells, while 40
    // pieces leave none and all 40 stay.
    const int n = std::min(std::max(half - static_cast<int>(targets.size()), 0),
                           static_cast<int>(empty.size()));
    targets.insert(targets.end(), empty.begin(), empty.begin() + n);
    Util::IListExtensions::Shuffle(targets);
    return targets;
}

}  // namespace Ombrel::Gameplay
