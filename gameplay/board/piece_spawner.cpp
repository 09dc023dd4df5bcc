// piece_spawner.cpp -- cells to pieces.
#include "gameplay/board/piece_spawner.h"

#include "gameplay/common/object_templates.h"

namespace Ombrel::Gameplay {

// Turns wave cells into pieces on the board. SpawnRow hands each cell to SpawnPiece, using its
// index in the row as the board column.
Piece* SpawnPiece(engine::Scene& scene, engine::Transform* parent,
                  const Model::Gameplay::EnemySpawn& cell, int stage, int row, int column,
                  Board& board) {
    if (cell.IsEmpty())
        return nullptr;
    engine::SceneObject& obj = ObjectTemplates::Of(scene).Instantiate(PIECE_TEMPLATE, parent);
    Piece* piece = obj.GetComponent<Piece>();
    // An unregistered template yields a bare object, so the component is added here.
    if (!piece)
        piece = &obj.AddComponent<Piece>();
    piece->Initialize(cell, stage, row, column, board);
    piece->isBoss = cell.Type->IsBoss();
    return piece;
}

std::vector<Piece*> SpawnRow(engine::Scene& scene, engine::Transform* parent,
                             const Model::Gameplay::WaveRow& wave, int stage, int row, Board& board) {
    std::vector<Piece*> pieces;
    for (int c = 0; c < static_cast<int>(wave.size()); ++c) {
        // Empty cells are skipped, so result indices are not columns: empty, A, B gives {A, B} at
        // columns 1 and 2.
        if (Piece* p = SpawnPiece(scene, parent, wave[static_cast<std::size_t>(c)], stage, row, c, board))
            pieces.push_back(p);
    }
    return pieces;
}

}  // namespace Ombrel::Gameplay
