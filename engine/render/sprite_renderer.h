// sprite_renderer.h -- draws a sprite at its object's position, turned and scaled
// with it, tinted by colour and material.
#pragma once

#include "engine/render/renderable.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer final : public Renderable {
public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    void Draw(const DrawContext& context) override;
    // World-space size (sprite size times the object's scale).
    Vector2 WorldSize() const;
};

}  // namespace engine
