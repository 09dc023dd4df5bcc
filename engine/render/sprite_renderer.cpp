// sprite_renderer.cpp -- world sprites.
#include "engine/render/sprite_renderer.h"

#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

namespace engine {

// Turns a sprite and its object's transform into one draw request in pixels: Draw takes its size
// from WorldSize and its mirroring from the scale's sign, then hands the request to the context's
// renderer.
Vector2 SpriteRenderer::WorldSize() const {
    if (!sprite)
        return {};
    Vector3 scale = GetTransform().LossyScale();
    Vector2 size = sprite->WorldSize();
    return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

void SpriteRenderer::Draw(const DrawContext& context) {
    if (!sprite)
        return;
    const Transform& t = GetTransform();
    Vector3 scale = t.LossyScale();
    SpriteDraw draw;
    draw.sprite = sprite.get();
    draw.position = context.ToPixels(t.Position());
    Vector2 size = WorldSize() * context.pixelsPerUnit;
    draw.size = size;
    draw.rotation = t.EulerAngles().z;
    draw.tint = color * MaterialColor();
    // A negative scale mirrors, as a flip does.
    draw.flipX = flipX != (scale.x < 0.0f);
    draw.flipY = flipY != (scale.y < 0.0f);
    draw.blend = Blend();
    // Both sides must be under half a pixel for the sprite to be skipped, so a sliver 0.2 by 40
    // pixels is still drawn.
    if (size.x < 0.5f && size.y < 0.5f)
        return;  // under a pixel
    context.renderer.DrawSprite(draw);
}

}  // namespace engine
