// board.cpp -- cell geometry from the two corner markers.
#include "gameplay/board/board.h"

#include "engine/scene/transform.h"

namespace Ombrel::Gameplay {

void Board::SetCorners(engine::SceneObject* topLeft, engine::SceneObject* botRight) {
    _topLeft = topLeft ? topLeft->GetHandle() : engine::Handle<engine::SceneObject>();
    _botRight = botRight ? botRight->GetHandle() : engine::Handle<engine::SceneObject>();
}

float Board::TileWidth() const {
    const engine::Rect r = Rectangle();
    // A grid without columns gives width 0 instead of a division by zero; TileHeight treats rows
    // the same way.
    return columns > 0 ? r.width / static_cast<float>(columns) : 0.0f;
}

float Board::TileHeight() const {
    const engine::Rect r = Rectangle();
    return rows > 0 ? r.height / static_cast<float>(rows) : 0.0f;
}

engine::Rect Board::Rectangle() const {
    const auto* tl = _topLeft.Get();
    const auto* br = _botRight.Get();
    if (!tl || !br)
        return {};
    const engine::Vector3 a = tl->GetTransform().Position();
    const engine::Vector3 b = br->GetTransform().Position();
    // World y grows upward, so the height is top minus bottom: corners at (-3, 4) and (3, -5) give
    // width 6 and height 9.
    return {a.x, a.y, b.x - a.x, a.y - b.y};
}

engine::Vector2 Board::GetTilePosition(int row, int column) const {
    const engine::Rect r = Rectangle();
    const float w = TileWidth();
    const float h = TileHeight();
    // Half a tile leads from the corner to the centre, and y falls as rows grow. With those
    // corners and 6 by 9 cells, row 0, column 0 is at (-2.5, 3.5).
    return {r.x + w * static_cast<float>(column) + w / 2.0f,
            r.y - h * static_cast<float>(row) - h / 2.0f};
}

}  // namespace Ombrel::Gameplay
