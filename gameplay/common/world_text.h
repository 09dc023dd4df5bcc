// world_text.h -- a text drawn in the world at its object's position (the numbers on pieces,
// damage and gold popups). Its size follows the object's scale, its opacity `alpha`, so tweens
// can punch, grow and fade it.
#pragma once

#include <string>

#include "engine/render/renderable.h"

namespace Ombrel::Gameplay {

class WorldText final : public engine::Renderable {
public:
    std::string text;
    float height = 0.3f;  // world units of the font's pixel size at scale 1
    engine::Color color = engine::Color::White();
    float alpha = 1.0f;
    bool bold = true;
    // A dark rim drawn under the text keeps it readable on any tint (0: none).
    float outline = 0.0f;  // world units
    engine::Color outlineColor{0.17f, 0.15f, 0.25f, 1.0f};

    void Draw(const engine::DrawContext& context) override;
};

}  // namespace Ombrel::Gameplay
