// grid_summary.cpp -- counting a generated stage.
#include "model/gameplay/grid_summary.h"

#include <algorithm>

namespace Ombrel::Model::Gameplay {

// Walks every cell once and adds up only the occupied ones; an empty grid gives all zeros.
GridSummary Summarize(const WaveGrid& grid, int stage) {
    GridSummary s;
    s.waves = static_cast<int>(grid.size());
    for (const WaveRow& row : grid) {
        for (const EnemySpawn& cell : row) {
            // Has to stay first, because everything below reads through the cell's Type.
            if (cell.IsEmpty())
                continue;
            const int health = cell.Type->GetHealth(stage);
            ++s.enemies;
            s.totalHealth += health;
            s.maxHealth = std::max(s.maxHealth, health);
            s.shields += cell.Shielded ? 1 : 0;
            s.bombs += cell.Exploding ? 1 : 0;
            s.bosses += cell.Type->IsBoss() ? 1 : 0;
            s.gold += cell.Type->goldReward.Value();
        }
    }
    return s;
}

// Compares position by position, and a cell differing in both enemy and shield still counts once.
int CountDifferentCells(const WaveGrid& a, const WaveGrid& b) {
    int n = 0;
    // Rows beyond the shorter grid are left out: 10 rows against 12 compares only the first 10.
    const std::size_t rows = std::min(a.size(), b.size());
    for (std::size_t r = 0; r < rows; ++r) {
        for (int c = 0; c < BOARD_COLUMNS; ++c) {
            const EnemySpawn& x = a[r][c];
            const EnemySpawn& y = b[r][c];
            n += (x.Type != y.Type || x.Shielded != y.Shielded || x.Exploding != y.Exploding) ? 1
                                                                                              : 0;
        }
    }
    return n;
}

}  // namespace Ombrel::Model::Gameplay
