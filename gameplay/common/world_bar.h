// world_bar.h -- a small horizontal bar in the world (a piece's health): a dark trough and a
// fill from the left by `fillAmount`.
#pragma once

#include "engine/render/renderable.h"

namespace Ombrel::Gameplay {

class WorldBar final : public engine::Renderable {
public:
    engine::Vector2 size{0.8f, 0.08f};  // world units
    float fillAmount = 1.0f;            // 0..1
    engine::Color backColor{0.17f, 0.15f, 0.25f, 0.85f};
    engine::Color fillColor{0.52f, 0.82f, 0.22f, 1.0f};
    float alpha = 1.0f;
    // Health look: the fill goes from fillColor through lowColor to criticalColor as it empties.
    bool colourByFill = false;
    engine::Color lowColor{1.0f, 0.85f, 0.24f, 1.0f};
    engine::Color criticalColor{1.0f, 0.35f, 0.3f, 1.0f};

    void Draw(const engine::DrawContext& context) override;
};

}  // namespace Ombrel::Gameplay
