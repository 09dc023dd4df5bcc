// grid_summary.h -- what a generated stage holds, in numbers a designer can compare.
#pragma once

#include <cstdint>

#include "model/gameplay/enemy.h"

namespace Ombrel::Model::Gameplay {

struct GridSummary {
    int waves = 0;
    int enemies = 0;               // pieces, a boss counted once
    std::int64_t totalHealth = 0;  // sum of every piece's health at the stage
    int maxHealth = 0;             // the toughest single piece
    int shields = 0;
    int bombs = 0;
    int bosses = 0;
    std::int64_t gold = 0;  // base gold of every piece (before gun and booster factors)
};

GridSummary Summarize(const WaveGrid& grid, int stage);

// Cells that differ between two grids of the same stage (what the random encounters changed).
int CountDifferentCells(const WaveGrid& a, const WaveGrid& b);

}  // namespace Ombrel::Model::Gameplay
