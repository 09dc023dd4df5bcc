// board.h -- the grid the pieces stand on: cells to world positions. Row 0 is the top row,
// rows grow toward the player; column 0 is on the left.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"

namespace Ombrel::Gameplay {

class Board final : public engine::Component {
public:
    int columns = 6;
    int rows = 9;

    // Marker objects whose world positions are the board's corners.
    void SetCorners(engine::SceneObject* topLeft, engine::SceneObject* botRight);

    float TileWidth() const;
    float TileHeight() const;
    // x = left edge, y = top edge (the rectangle's "minimum y" the aim may not pass), width,
    // height. The zero rectangle when a marker is missing.
    engine::Rect Rectangle() const;
    // Centre of the cell; rows and columns outside the grid extrapolate.
    engine::Vector2 GetTilePosition(int row, int column) const;

private:
    engine::Handle<engine::SceneObject> _topLeft;
    engine::Handle<engine::SceneObject> _botRight;
};

}  // namespace Ombrel::Gameplay
