// piece_spawner.h -- pieces from wave data: one cell, or a whole wave row at one board row.
#pragma once

#include <vector>

#include "engine/scene/scene.h"
#include "gameplay/board/board.h"
#include "gameplay/board/piece.h"
#include "model/gameplay/enemy.h"

namespace Ombrel::Gameplay {

// Object template every piece is made from.
inline constexpr const char* PIECE_TEMPLATE = "piece";

// Creates a piece from the "piece" template under `parent` and initialises it; null for an
// empty cell. `isBoss` is set for enemies wider than one cell.
Piece* SpawnPiece(engine::Scene& scene, engine::Transform* parent,
                  const Model::Gameplay::EnemySpawn& cell, int stage, int row, int column,
                  Board& board);

// Every non-empty cell of `wave`, left to right, at `row`.
std::vector<Piece*> SpawnRow(engine::Scene& scene, engine::Transform* parent,
                             const Model::Gameplay::WaveRow& wave, int stage, int row, Board& board);

}  // namespace Ombrel::Gameplay
