// line_renderer.h -- a thick polyline through points (aim lines, trails): width and
// colour blend from start to end, optionally textured and tiled along its length.
#pragma once

#include <vector>

#include "engine/render/renderable.h"
#include "engine/render/sprite.h"

namespace engine {

enum class LineTextureMode { Stretch, Tile };

class LineRenderer final : public Renderable {
public:
    // World points when useWorldSpace, else points local to the object.
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;  // world units
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    SpritePtr texture;  // optional
    LineTextureMode textureMode = LineTextureMode::Stretch;
    // World units per texture repeat in Tile mode (one texture per width by default).
    float tileLength = 0.0f;

    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, Vector3 point);

    void Draw(const DrawContext& context) override;
};

}  // namespace engine
