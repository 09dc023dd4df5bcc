// shape_renderer.h -- a disc or ring drawn as geometry (markers, debug shapes).
#pragma once

#include "engine/render/renderable.h"

namespace engine {

class ShapeRenderer final : public Renderable {
public:
    float radius = 0.5f;       // world units
    float innerRadius = 0.0f;  // > 0 makes a ring
    Color color = Color::White();

    void Draw(const DrawContext& context) override;
};

}  // namespace engine
